// Server-driven pings with short intervals: an answering client stays, a silent
// one is closed, and one that never joins the namespace is closed too.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

const INTERVAL = 200;
const TIMEOUT = 300;

test('heartbeats', async (t) => {
  const server = await h.startServer(['--ping-interval-ms', `${INTERVAL}`, '--ping-timeout-ms', `${TIMEOUT}`,
    '--connect-timeout-ms', '400']);
  t.after(() => server.stop());

  await t.test('announces the intervals in the open packet', async () => {
    const raw = h.rawSocket(server.plainPort);
    await raw.opened;
    const open = JSON.parse((await raw.waitFor((f) => f.startsWith('0{'))).slice(1));
    assert.deepEqual(open.upgrades, []);
    assert.equal(open.pingInterval, INTERVAL);
    assert.equal(open.pingTimeout, TIMEOUT);
    assert.equal(open.maxPayload, 65536);
    raw.ws.close();
  });

  await t.test('keeps an idle reference client that answers pings', async () => {
    const socket = await h.connectClient(server.url);
    let disconnected = false;
    socket.on('disconnect', () => { disconnected = true; });
    await h.sleep(6 * INTERVAL);
    assert.equal(disconnected, false);
    assert.equal((await h.request(socket, { action: 'loadInfo' })).action, 'loadInfo');
    socket.close();
  });

  await t.test('pings every interval after each pong', async () => {
    const raw = await h.joinedRawSocket(server.plainPort);
    await h.sleep(5 * INTERVAL);
    const pings = raw.frames.filter((f) => f === '2').length;
    assert.ok(pings >= 3 && pings <= 6, `${pings} pings in ${5 * INTERVAL} ms`);
    raw.ws.close();
  });

  await t.test('closes a client that stops answering pings', async () => {
    const raw = await h.joinedRawSocket(server.plainPort, { answerPings: false });
    const start = Date.now();
    const code = await h.withTimeout(raw.closed, 5000, 'ping timeout close');
    const after = Date.now() - start;
    assert.equal(code, 1008);
    assert.ok(after >= INTERVAL + TIMEOUT - 100, `closed after ${after} ms`);
  });

  await t.test('closes a client that never joins the namespace', async () => {
    const raw = h.rawSocket(server.plainPort);
    await raw.opened;
    assert.equal(await h.withTimeout(raw.closed, 5000, 'connect timeout close'), 1008);
  });
});
