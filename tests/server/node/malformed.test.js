// Raw WebSocket peers sending what the protocol forbids: each is closed with its
// code and the server goes on serving the next client.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

const MAX_PAYLOAD = 4096;

const cases = [
  { name: 'unknown packet type', send: (ws) => ws.send('9'), code: 1008 },
  { name: 'empty frame', send: (ws) => ws.send(''), code: 1008 },
  { name: 'bad JSON', send: (ws) => ws.send('42["message",{]'), code: 1008 },
  { name: 'message text that is not JSON', send: (ws) => ws.send('42["message","{nope"]'), code: 1008 },
  { name: 'client-sent ping', send: (ws) => ws.send('2'), code: 1008 },
  { name: 'binary frame', send: (ws) => ws.send(Buffer.from([1, 2, 3]), { binary: true }), code: 1003 },
  { name: 'binary attachment', send: (ws) => ws.send('451-["message",{"_placeholder":true,"num":0}]'), code: 1003 },
  { name: 'over maxPayload', send: (ws) => ws.send('42["message","' + 'x'.repeat(MAX_PAYLOAD) + '"]'), code: 1009 },
  { name: 'invalid UTF-8', send: (ws) => ws.send(Buffer.from([0x34, 0x32, 0xff, 0xfe]), { binary: false }), code: 1007 },
  { name: 'deeply nested JSON', send: (ws) => ws.send('42["message",' + '['.repeat(2000) + ']'.repeat(2000) + ']'), code: 1008 },
];

test('malformed input', async (t) => {
  const server = await h.startServer(['--max-payload', `${MAX_PAYLOAD}`]);
  t.after(() => server.stop());

  for (const c of cases) {
    await t.test(`closes on ${c.name}`, async () => {
      const raw = await h.joinedRawSocket(server.plainPort);
      c.send(raw.ws);
      assert.equal(await h.withTimeout(raw.closed, 5000, c.name), c.code);
    });
  }

  await t.test('closes on an event before the namespace connect', async () => {
    const raw = h.rawSocket(server.plainPort);
    await raw.opened;
    await raw.waitFor((f) => f.startsWith('0{'));
    raw.ws.send('42["message",{"action":"loadInfo"}]');
    assert.equal(await h.withTimeout(raw.closed, 5000, 'event before 40'), 1008);
    assert.ok(!raw.frames.some((f) => f.startsWith('42')), 'no answer to it');
  });

  await t.test('answers a foreign namespace with connect_error and stays open', async () => {
    const raw = h.rawSocket(server.plainPort);
    await raw.opened;
    raw.ws.send('40/other,');
    await raw.waitFor((f) => f === '44/other,{"message":"Invalid namespace"}');
    raw.ws.send('40');
    await raw.waitFor((f) => f.startsWith('40{"sid":'));
    raw.ws.close();
  });

  await t.test('still serves a well-behaved client afterwards', async () => {
    const socket = await h.connectClient(server.url);
    assert.equal((await h.request(socket, { action: 'loadInfo', n: '1' })).n, '1');
    socket.close();
    assert.equal(server.proc.exitCode, null);
  });
});
