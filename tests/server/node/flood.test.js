// Peers that try to tie the server up: frames far beyond any real request,
// requests of countless small members, a connection that sends without
// pause, many connections from one address, an answer larger than a
// connection's queue. Each is stopped at its limit while others are served.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

// As large as the client's largest request: a save form of some 250 members
// and 6.6 KB (the replay tool's games, "Limits" in docs/server-operations.md).
function largestRealForm() {
  const form = { action: 'saveGame', game_id: '123456' };
  for (let i = 0; i < 240; i++) form[`field${i}`] = `${'v'.repeat(12)}${i}`;
  return form;
}

const frameOf = (text) => '42' + JSON.stringify(['message', text]);

// A loadInfo request of about `bytes`, in strings below the string limit.
function padded(bytes, fields = {}) {
  const form = { action: 'loadInfo', ...fields };
  for (let i = 0; i * 10000 < bytes; i++) form[`pad${i}`] = 'x'.repeat(Math.min(10000, bytes - i * 10000));
  return form;
}

function manyMembers(n) {
  const parts = [];
  for (let i = 0; i < n; i++) parts.push(`"${i}":0`);
  return `{"action":"loadInfo",${parts.join(',')}}`;
}

test('request limits at their defaults', async (t) => {
  const server = await h.startServer();
  t.after(() => server.stop());

  await t.test('the largest real request is served', async () => {
    const form = largestRealForm();
    assert.ok(frameOf(JSON.stringify(form)).length > 6000);
    const socket = await h.connectClient(server.url);
    assert.equal((await h.request(socket, form)).field239, form.field239);
    socket.close();
  });

  const closing = [
    { name: 'a frame over 64 KiB', text: JSON.stringify({ action: 'loadInfo', filler: 'x'.repeat(70000) }) },
    { name: 'a request of 1,100 members', text: manyMembers(1100) },
    { name: 'a request of 1,100 members, as an object', text: manyMembers(1100), asObject: true },
    { name: 'a string of 20,000 bytes', text: JSON.stringify({ action: 'loadInfo', note: 'y'.repeat(20000) }) },
    { name: 'a member name of 20,000 bytes', text: `{"action":"loadInfo","${'k'.repeat(20000)}":1}` },
  ];
  for (const c of closing) {
    await t.test(`closes with 1009 on ${c.name}`, async () => {
      const raw = await h.joinedRawSocket(server.plainPort);
      raw.ws.send(c.asObject ? `42["message",${c.text}]` : frameOf(c.text));
      assert.equal(await h.withTimeout(raw.closed, 5000, c.name), 1009);
      assert.ok(!raw.frames.some((f) => f.startsWith('42')), 'no answer to it');
    });
  }
  assert.match(server.log(), /request over 1024 values or a string over 16384 bytes/);
});

test('a connection that sends without pause is paced; another is served meanwhile', async (t) => {
  const server = await h.startServer(['--read-bytes-per-second', '50000', '--read-burst-bytes', '65536',
                                      '--worker-threads', '2']);
  t.after(() => server.stop());
  const flooder = await h.connectClient(server.url);
  let floodAnswers = 0;
  flooder.on('response', () => { floodAnswers++; });
  const big = JSON.stringify(padded(50000));
  const frames = 5;  // 250 KB: the burst, then some 3.7 s at 50 KB a second
  for (let i = 0; i < frames; i++) flooder.emit('message', big);

  const other = await h.connectClient(server.url);
  assert.equal((await h.request(other, { action: 'loadInfo', n: 'me' })).n, 'me');
  assert.ok(floodAnswers < frames, `the flooder had ${floodAnswers} of ${frames} answers when the other was served`);
  await h.withTimeout((async () => { while (floodAnswers < frames) await h.sleep(50); })(), 10000, 'paced answers');
  assert.match(server.log(), /paced: it sends over 50000 bytes a second/);
  flooder.close();
  other.close();
});

test('connections beyond max-connections-per-address are closed at once', async (t) => {
  const server = await h.startServer(['--max-connections-per-address', '3']);
  t.after(() => server.stop());
  const held = await Promise.all([1, 2, 3].map(() => h.connectClient(server.url)));
  await assert.rejects(h.connectClient(server.url), /websocket error/);
  await h.withTimeout((async () => {
    while (!/refused 1 connection\(s\) at max-connections-per-address \(3\), the last from 127\.0\.0\.1/.test(server.log())) {
      await h.sleep(50);
    }
  })(), 3000, 'refusal logged');
  // The ones held are still served, and a place freed is taken again.
  assert.equal((await h.request(held[0], { action: 'loadInfo', n: '1' })).n, '1');
  held[0].close();
  const again = await h.withTimeout((async () => {
    for (;;) {
      try { return await h.connectClient(server.url); } catch { await h.sleep(100); }
    }
  })(), 5000, 'a freed place');
  assert.equal((await h.request(again, { action: 'loadInfo', n: '2' })).n, '2');
  for (const s of [...held, again]) s.close();
});

test('an answer over a quarter of the queue cap becomes "answerTooLarge"; the reader stays', async (t) => {
  const server = await h.startServer(['--max-queued-bytes', '100000']);
  t.after(() => server.stop());
  const socket = await h.connectClient(server.url);
  const answer = await h.request(socket, padded(30000));
  assert.equal(answer.failed, true);
  assert.equal(answer.reason, 'answerTooLarge');
  assert.equal(answer.action, 'loadInfo');
  assert.equal((await h.request(socket, { action: 'loadInfo', n: 'still here' })).n, 'still here');
  socket.close();
  assert.match(server.log(), /answer to "loadInfo" on connection \S+ is \d+ bytes, over a quarter of the queue cap \(100000\)/);
  assert.doesNotMatch(server.log(), /does not read/);
});
