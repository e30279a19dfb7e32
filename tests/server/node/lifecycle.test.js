// Shutdown, answers for peers that are gone, peers that do not read, and the
// real executable's answer while the game actions are not built.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./helpers');

test('SIGTERM finishes the request in flight, then closes and exits cleanly', async () => {
  const server = await h.startServer(['--shutdown-timeout-ms', '3000']);
  const socket = await h.connectClient(server.url);
  const disconnected = new Promise((resolve) => socket.on('disconnect', resolve));
  const answer = h.request(socket, { action: 'saveGame', sleepMs: 700 });
  await h.sleep(150);  // the request is with the handler now
  server.proc.kill('SIGTERM');
  assert.equal((await answer).action, 'saveGame');
  await h.withTimeout(disconnected, 5000, 'disconnect after shutdown');
  const { code } = await h.withTimeout(server.exited, 8000, 'exit');
  assert.equal(code, 0);
  assert.match(server.log(), /stopping on SIGTERM[\s\S]*stopped/);
  socket.close();
});

test('after SIGTERM no new connection is taken', async () => {
  const server = await h.startServer(['--shutdown-timeout-ms', '2000']);
  const socket = await h.connectClient(server.url);
  const slow = h.request(socket, { action: 'loadInfo', sleepMs: 800 });  // keeps the drain going
  await h.sleep(100);
  server.proc.kill('SIGTERM');
  await h.sleep(150);
  await assert.rejects(h.connectClient(server.url));
  await slow;
  socket.close();
  assert.equal((await server.exited).code, 0);
});

test('an answer for a client that left is dropped and the server carries on', async (t) => {
  const server = await h.startServer(['--log-level', 'debug']);
  t.after(() => server.stop());
  const gone = await h.connectClient(server.url);
  gone.emit('message', JSON.stringify({ action: 'saveGame', sleepMs: 300 }));
  await h.sleep(50);
  gone.close();
  await h.sleep(500);
  const socket = await h.connectClient(server.url);
  assert.equal((await h.request(socket, { action: 'loadInfo' })).action, 'loadInfo');
  socket.close();
  assert.equal(server.proc.exitCode, null);
});

test('a client that does not read its answers is closed at the queue cap', async (t) => {
  const server = await h.startServer(['--max-queued-bytes', '200000', '--max-payload', '100000']);
  t.after(() => server.stop());
  const raw = await h.joinedRawSocket(server.plainPort);
  raw.ws._socket.pause();  // stop reading: answers pile up in the kernel, then in the server
  const form = JSON.stringify({ action: 'loadInfo', filler: 'x'.repeat(60000) });
  const frame = '42' + JSON.stringify(['message', form]);
  for (let i = 0; i < 400; i++) raw.ws.send(frame);  // 24 MB of answers asked for
  await h.withTimeout((async () => {
    while (!/does not read its answers/.test(server.log())) await h.sleep(50);
  })(), 20000, 'queue cap close');
  raw.ws.terminate();
  const socket = await h.connectClient(server.url);
  assert.equal((await h.request(socket, { action: 'loadInfo' })).action, 'loadInfo');
  socket.close();
});

test('verdano-server opens its database, answers every action as not implemented yet, reports health', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'verdano-db-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const server = await h.startServer(['--db-path', path.join(dir, 'game.sqlite')], h.REAL_SERVER);
  t.after(() => server.stop());
  const socket = await h.connectClient(server.url);
  try {
    const answer = await h.request(socket, { action: 'loadInfo', deviceUniqueIdentifier: 'DEVICE-SECRET-42' });
    assert.deepEqual(answer, { action: 'loadInfo', result: 'failed', failed: true, reason: 'not implemented yet' });
  } finally { socket.close(); }
  assert.deepEqual(await h.httpGet(server.url + '/health'), { status: 200, body: 'ok\n' });
  await h.sleep(100);
  assert.match(server.log(), /request action=loadInfo conn=\S+ failed:not_implemented_yet \d+\.\dms/);
  assert.doesNotMatch(server.log(), /DEVICE-SECRET-42/);
  assert.ok(fs.existsSync(path.join(dir, 'game.sqlite')));
});

test('verdano-server refuses to start on a database it cannot open', async () => {
  await assert.rejects(h.startServer(['--db-path', '/nonexistent/dir/game.sqlite'], h.REAL_SERVER),
    /server exited \(1\)[\s\S]*error/);
});
