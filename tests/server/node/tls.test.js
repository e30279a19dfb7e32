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

  await t.test('TLS 1.2: only ECDHE suites with AEAD, in the server\'s order', async () => {
    const tls = require('node:tls');
    const handshake = (ciphers) => h.withTimeout(new Promise((resolve, reject) => {
      const s = tls.connect({ host: '127.0.0.1', port: server.tlsPort, ca, maxVersion: 'TLSv1.2', ciphers },
        () => { const c = s.getCipher().standardName; s.end(); resolve(c); });
      s.on('error', reject);
    }), 5000, `TLS 1.2 with ${ciphers}`);
    // No forward secrecy (static RSA key exchange), CBC with SHA-1, CBC with ECDHE: refused.
    for (const ciphers of ['AES128-GCM-SHA256', 'AES256-SHA', 'AES128-SHA256', 'ECDHE-RSA-AES128-SHA',
      'ECDHE-RSA-AES256-SHA384', 'DHE-RSA-AES128-GCM-SHA256']) {
      await assert.rejects(handshake(`${ciphers}@SECLEVEL=0`), /handshake failure|no shared cipher/, ciphers);
    }
    assert.equal(await handshake('ECDHE-RSA-AES256-GCM-SHA384'), 'TLS_ECDHE_RSA_WITH_AES_256_GCM_SHA384');
    // Offered in the client's order of preference, the server picks its own first.
    assert.equal(await handshake('ECDHE-RSA-CHACHA20-POLY1305:ECDHE-RSA-AES256-GCM-SHA384:ECDHE-RSA-AES128-GCM-SHA256'),
      'TLS_ECDHE_RSA_WITH_AES_128_GCM_SHA256');
    // A weak suite offered first beside a good one: the good one.
    assert.equal(await handshake('AES128-SHA:ECDHE-RSA-AES256-GCM-SHA384'), 'TLS_ECDHE_RSA_WITH_AES_256_GCM_SHA384');
  });
});
