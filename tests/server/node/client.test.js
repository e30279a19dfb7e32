// The reference Socket.IO client against the echo server: handshake, requests,
// namespaces, concurrency, and the HTTP answers before any upgrade.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const net = require('node:net');
const h = require('./helpers');

test('reference client', async (t) => {
  // A hundred clients from one address: no per-address cap here.
  const server = await h.startServer(['--log-level', 'debug', '--io-threads', '3', '--max-connections-per-address', '0']);
  t.after(() => server.stop());

  await t.test('connects with a socket id apart from the engine session id', async () => {
    const socket = await h.connectClient(server.url);
    try {
      assert.ok(socket.id && socket.io.engine.id);
      assert.notEqual(socket.id, socket.io.engine.id);
    } finally { socket.close(); }
  });

  await t.test('answers a "message" with a "response", as JSON text or as an object', async () => {
    const socket = await h.connectClient(server.url);
    try {
      const form = { action: 'loadGame', gameId: '12', text: 'Ґанок — їжак 🦔', deviceUniqueIdentifier: 'd1' };
      assert.deepEqual(await h.request(socket, form), form);
      assert.deepEqual(await h.request(socket, form, { asText: false }), form);
    } finally { socket.close(); }
  });

  await t.test('a handler failure becomes a failed answer naming the action', async () => {
    const socket = await h.connectClient(server.url);
    try {
      const answer = await h.request(socket, { action: 'throw' });
      assert.equal(answer.action, 'throw');
      assert.equal(answer.result, 'failed');
      assert.ok('failed' in answer);
    } finally { socket.close(); }
  });

  await t.test('refuses a namespace other than the default one', async () => {
    await assert.rejects(h.connectClient(server.url + '/other'), /Invalid namespace/);
  });

  await t.test('serves many clients at once, each getting its own answers', async () => {
    const clients = await Promise.all(Array.from({ length: 100 }, () => h.connectClient(server.url)));
    try {
      await Promise.all(clients.map(async (socket, c) => {
        for (let i = 0; i < 5; i++) {
          const answer = await h.request(socket, { action: 'checkForChangedTurn', gameId: `${c}-${i}` });
          assert.equal(answer.gameId, `${c}-${i}`);
        }
      }));
    } finally { clients.forEach((s) => s.close()); }
  });

  await t.test('answers health checks and refuses other HTTP before the upgrade', async () => {
    const cases = [
      { target: '/health', status: 200, body: /^ok/ },
      { target: '/socket.io/?EIO=3&transport=websocket', status: 400, body: /"code":5/ },
      { target: '/socket.io/?transport=websocket', status: 400, body: /"code":5/ },
      { target: '/socket.io/?EIO=4&transport=polling', status: 400, body: /Transport unknown/ },
      { target: '/socket.io/?EIO=4&transport=websocket', status: 400, body: /Bad request/ },  // no upgrade
      { target: '/elsewhere', status: 404, body: /not found/ },
    ];
    for (const c of cases) {
      const res = await h.httpGet(server.url + c.target);
      assert.equal(res.status, c.status, c.target);
      assert.match(res.body, c.body, c.target);
    }
    const headers = { 'X-Filler': 'x'.repeat(10000) };
    assert.equal((await h.httpGet(server.url + '/health', { headers })).status, 431);
  });

  await t.test('declines permessage-deflate', async () => {
    const WebSocket = require('ws');
    const ws = new WebSocket(`ws://127.0.0.1:${server.plainPort}/socket.io/?EIO=4&transport=websocket`,
      { perMessageDeflate: true });
    await h.withTimeout(new Promise((resolve, reject) => { ws.once('open', resolve); ws.once('error', reject); }),
      5000, 'open');
    assert.equal(ws.extensions, '');
    ws.close();
  });

  await t.test('refuses an EIO=3 upgrade with an HTTP error, not inside the stream', async () => {
    const raw = h.rawSocket(server.plainPort, 'EIO=3&transport=websocket');
    await assert.rejects(raw.opened, (err) => err.status === 400);
  });

  await t.test('drops a peer that never finishes its HTTP request', async () => {
    // handshake limit lowered for this server run below
    const slow = await h.startServer(['--log-level', 'debug', '--handshake-timeout-ms', '300']);
    try {
      const sock = net.connect(slow.plainPort, '127.0.0.1');
      sock.on('error', () => {});
      sock.write('GET /health HTTP/1.1\r\n');
      const closedAfter = await h.withTimeout(new Promise((resolve) => {
        const start = Date.now();
        sock.on('close', () => resolve(Date.now() - start));
      }), 5000, 'slow peer dropped');
      assert.ok(closedAfter >= 250, `closed after ${closedAfter} ms`);
    } finally { await slow.stop(); }
  });
});

test('handlers run on the network threads when there are no worker threads', async (t) => {
  const server = await h.startServer(['--worker-threads', '0', '--io-threads', '2']);
  t.after(() => server.stop());
  const clients = await Promise.all(Array.from({ length: 10 }, () => h.connectClient(server.url)));
  try {
    await Promise.all(clients.map(async (socket, c) => {
      for (let i = 0; i < 3; i++) assert.equal((await h.request(socket, { action: 'a', n: `${c}.${i}` })).n, `${c}.${i}`);
    }));
  } finally { clients.forEach((s) => s.close()); }
});
