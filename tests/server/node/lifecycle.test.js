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
  // Unpaced, so that the answers pile up quickly; each answer stays below a
  // quarter of the cap, which is where a too-large answer would start.
  const server = await h.startServer(['--max-queued-bytes', '200000', '--max-payload', '100000',
                                      '--read-bytes-per-second', '0']);
  t.after(() => server.stop());
  const raw = await h.joinedRawSocket(server.plainPort);
  raw.ws._socket.pause();  // stop reading: answers pile up in the kernel, then in the server
  const form = JSON.stringify({ action: 'loadInfo', a: 'x'.repeat(10000), b: 'x'.repeat(10000),
                                 c: 'x'.repeat(10000), d: 'x'.repeat(10000) });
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

test('verdano-server opens its database, answers over the transport, logs without secrets, reports health', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'verdano-db-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const server = await h.startServer(['--db-path', path.join(dir, 'game.sqlite')], h.REAL_SERVER);
  t.after(() => server.stop());
  const socket = await h.connectClient(server.url);
  try {
    // Whatever the game's answer, it names the action it answers.
    const answer = await h.request(socket, { action: 'loadInfo', deviceUniqueIdentifier: 'DEVICE-SECRET-42' });
    assert.equal(answer.action, 'loadInfo');
  } finally { socket.close(); }
  assert.deepEqual(await h.httpGet(server.url + '/health'), { status: 200, body: 'ok\n' });
  await h.sleep(100);
  assert.match(server.log(), /request action=loadInfo conn=\S+ \S+ \d+\.\dms/);
  assert.doesNotMatch(server.log(), /DEVICE-SECRET-42/);
  assert.ok(fs.existsSync(path.join(dir, 'game.sqlite')));
});

test('verdano-server refuses to start on a database it cannot open', async () => {
  await assert.rejects(h.startServer(['--db-path', '/nonexistent/dir/game.sqlite'], h.REAL_SERVER),
    /server exited \(1\)[\s\S]*error/);
});

test('at the drain limit connections are closed even while a handler still runs', async () => {
  const server = await h.startServer(['--shutdown-timeout-ms', '300']);
  const socket = await h.connectClient(server.url);
  const disconnected = new Promise((resolve) => socket.on('disconnect', () => resolve(Date.now())));
  socket.emit('message', JSON.stringify({ action: 'saveGame', sleepMs: 3000 }));
  await h.sleep(100);
  const signalled = Date.now();
  server.proc.kill('SIGTERM');
  const closedAfter = (await h.withTimeout(disconnected, 3000, 'disconnect')) - signalled;
  assert.ok(closedAfter < 2000, `closed ${closedAfter} ms after SIGTERM`);
  socket.close();
  assert.equal((await h.withTimeout(server.exited, 10000, 'exit')).code, 0);
});

test('connections beyond max-connections are refused before the upgrade', async (t) => {
  const server = await h.startServer(['--max-connections', '2']);
  t.after(() => server.stop());
  const first = await h.joinedRawSocket(server.plainPort);
  const second = await h.joinedRawSocket(server.plainPort);
  const third = h.rawSocket(server.plainPort);
  await assert.rejects(third.opened, (err) => err.status === 503);
  first.ws.close();
  await first.closed;
  await h.sleep(100);
  const fourth = await h.joinedRawSocket(server.plainPort);  // a place is free again
  fourth.ws.close();
  second.ws.close();
});

test('a peer that never answers the close handshake is dropped at close-timeout-ms', async (t) => {
  const server = await h.startServer(['--close-timeout-ms', '300', '--handshake-timeout-ms', '8000']);
  t.after(() => server.stop());
  const net = require('node:net');
  const sock = net.connect(server.plainPort, '127.0.0.1');
  sock.on('error', () => {});
  // A hand-made WebSocket client: it sends masked frames and never replies to the close.
  const frame = (text) => {
    const payload = Buffer.from(text);
    const mask = Buffer.from([1, 2, 3, 4]);
    return Buffer.concat([Buffer.from([0x81, 0x80 | payload.length]), mask,
      Buffer.from(payload.map((b, i) => b ^ mask[i % 4]))]);
  };
  let received = '';
  sock.on('data', (d) => { received += d.toString('latin1'); });
  await new Promise((resolve) => sock.once('connect', resolve));
  sock.write(`GET /socket.io/?EIO=4&transport=websocket HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n` +
    `Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n`);
  while (!received.includes('"sid"')) await h.sleep(20);
  sock.write(frame('40'));
  sock.write(frame('41'));  // the server starts its close and waits for ours
  const start = Date.now();
  await h.withTimeout(new Promise((resolve) => sock.once('end', resolve)), 5000, 'server drops the socket');
  const after = Date.now() - start;
  assert.ok(after >= 200 && after < 3000, `dropped after ${after} ms`);
  sock.destroy();
});

test('one connection has at most 16 requests with the handlers; the rest wait unread', async (t) => {
  const server = await h.startServer(['--worker-threads', '32']);
  t.after(() => server.stop());
  const socket = await h.connectClient(server.url);
  let answered = 0;
  socket.on('response', () => { answered++; });
  for (let i = 0; i < 20; i++) socket.emit('message', JSON.stringify({ action: 'loadInfo', sleepMs: 600 }));
  await h.sleep(900);  // the first 16 are done, the other 4 started only when places freed
  assert.equal(answered, 16);
  await h.withTimeout((async () => { while (answered < 20) await h.sleep(50); })(), 5000, 'the last four');
  socket.close();
});
