// Secure WebSocket with a throw-away CA: trusted with the CA, refused without it.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const h = require('./helpers');

test('TLS', async (t) => {
  const certs = h.makeCertificates();
  t.after(() => certs.remove());
  const server = await h.startServer(['--port', '-1', '--tls-port', '0', '--cert', certs.cert, '--key', certs.key]);
  t.after(() => server.stop());
  const url = `https://127.0.0.1:${server.tlsPort}`;
  const ca = fs.readFileSync(certs.ca);

  await t.test('the reference client trusting the CA gets its answers', async () => {
    const socket = await h.connectClient(url, { ca });
    try {
      assert.equal(socket.io.engine.transport.name, 'websocket');
      assert.deepEqual(await h.request(socket, { action: 'loadInfo', x: 'y' }), { action: 'loadInfo', x: 'y' });
    } finally { socket.close(); }
  });

  await t.test('a client without the CA is refused', async () => {
    await assert.rejects(h.connectClient(url));
  });

  await t.test('health answers over TLS', async () => {
    const res = await h.httpGet(`${url}/health`, { ca });
    assert.equal(res.status, 200);
  });

  await t.test('offers TLS 1.2 and 1.3 only', async () => {
    const tls = require('node:tls');
    // The low security level lets this client offer old versions, so a refusal comes from the server.
    const handshake = (version) => h.withTimeout(new Promise((resolve, reject) => {
      const s = tls.connect({ host: '127.0.0.1', port: server.tlsPort, ca, minVersion: version, maxVersion: version,
        ciphers: 'DEFAULT@SECLEVEL=0' }, () => { const v = s.getProtocol(); s.end(); resolve(v); });
      s.on('error', reject);
    }), 5000, `TLS ${version}`);
    for (const [version, accepted] of [['TLSv1.3', true], ['TLSv1.2', true], ['TLSv1.1', false], ['TLSv1', false]]) {
      if (accepted) assert.equal(await handshake(version), version);
      else await assert.rejects(handshake(version), /alert protocol version/, version);
    }
  });
});
