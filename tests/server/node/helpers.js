// Shared by the node tests: start a server binary on a free loopback port, and
// small promise wrappers around the reference client and raw WebSockets.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { io } = require('socket.io-client');
const WebSocket = require('ws');

const ECHO_SERVER = process.env.VERDANO_ECHO_SERVER;
const REAL_SERVER = process.env.VERDANO_SERVER;

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`timed out: ${what}`)), ms); }),
  ]);
}

// Starts the server and resolves once it logs its ports.
function startServer(args = [], bin = ECHO_SERVER) {
  if (!bin) throw new Error('VERDANO_ECHO_SERVER / VERDANO_SERVER not set');
  const base = ['--bind', '127.0.0.1', ...(args.includes('--port') ? [] : ['--port', '0'])];
  const proc = spawn(bin, [...base, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  const exited = new Promise((resolve) => proc.on('exit', (code, signal) => resolve({ code, signal })));
  const ready = new Promise((resolve, reject) => {
    const collect = (chunk) => {
      log += chunk;
      const m = /plain port (-?\d+), TLS port (-?\d+)/.exec(log);
      if (m) resolve({ plainPort: Number(m[1]), tlsPort: Number(m[2]) });
    };
    proc.stdout.on('data', collect);
    proc.stderr.on('data', collect);
    exited.then(({ code }) => reject(new Error(`server exited (${code}) before listening:\n${log}`)));
  });
  return withTimeout(ready, 10000, 'server start').then((ports) => ({
    ...ports,
    proc,
    exited,
    log: () => log,
    url: `http://127.0.0.1:${ports.plainPort}`,
    // Stops with SIGTERM; a crash or an unclean exit (a sanitizer report) fails the test.
    async stop() {
      if (proc.exitCode === null && proc.signalCode === null) proc.kill('SIGTERM');
      const result = await withTimeout(exited, 15000, 'server stop');
      if (result.code !== 0) throw new Error(`server exit ${JSON.stringify(result)}:\n${log.slice(-4000)}`);
      return result;
    },
  }));
}

function connectClient(url, options = {}) {
  const socket = io(url, { transports: ['websocket'], reconnection: false, timeout: 5000, ...options });
  return withTimeout(new Promise((resolve, reject) => {
    socket.once('connect', () => resolve(socket));
    socket.once('connect_error', (err) => { socket.close(); reject(err); });
  }), 8000, 'client connect');
}

// Emits one "message" and waits for the next "response".
function request(socket, form, { asText = true } = {}) {
  return withTimeout(new Promise((resolve) => {
    socket.once('response', resolve);
    socket.emit('message', asText ? JSON.stringify(form) : form);
  }), 8000, `response to ${form.action}`);
}

// A raw WebSocket speaking Engine.IO by hand. Records every text frame; resolves
// `closed` with the close code the server sent.
function rawSocket(port, query = 'EIO=4&transport=websocket', { answerPings = true } = {}) {
  const ws = new WebSocket(`ws://127.0.0.1:${port}/socket.io/?${query}`);
  const frames = [];
  const waiters = [];
  ws.on('message', (data, isBinary) => {
    const text = isBinary ? '<binary>' : data.toString();
    frames.push(text);
    if (answerPings && text === '2') ws.send('3');
    for (const w of waiters.splice(0)) w();
  });
  const closed = new Promise((resolve) => ws.on('close', (code) => resolve(code)));
  ws.on('error', () => {});
  const opened = withTimeout(new Promise((resolve, reject) => {
    ws.once('open', resolve);
    ws.once('unexpected-response', (req, res) => reject(Object.assign(new Error('refused'), { status: res.statusCode })));
    ws.once('error', reject);
  }), 5000, 'raw open');
  async function waitFor(predicate, ms = 3000) {
    const deadline = Date.now() + ms;
    while (!frames.some(predicate)) {
      if (Date.now() > deadline) throw new Error(`no such frame; got ${JSON.stringify(frames)}`);
      await new Promise((r) => { waiters.push(r); setTimeout(r, 50); });
    }
    return frames.find(predicate);
  }
  return { ws, frames, closed, opened, waitFor };
}

// A raw socket that has joined the default namespace.
async function joinedRawSocket(port, options) {
  const raw = rawSocket(port, undefined, options);
  await raw.opened;
  await raw.waitFor((f) => f.startsWith('0{'));
  raw.ws.send('40');
  await raw.waitFor((f) => f.startsWith('40{'));
  return raw;
}

// Plain HTTP(S) GET; resolves {status, body}.
function httpGet(url, { headers = {}, ca } = {}) {
  const lib = url.startsWith('https') ? require('node:https') : require('node:http');
  return withTimeout(new Promise((resolve, reject) => {
    const req = lib.get(url, { headers, ...(ca ? { ca } : {}) }, (res) => {
      let body = '';
      res.on('data', (c) => { body += c; });
      res.on('end', () => resolve({ status: res.statusCode, body }));
    });
    req.on('error', reject);
  }), 5000, `GET ${url}`);
}

function makeCertificates() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'verdano-tls-'));
  execFileSync(process.env.VERDANO_CERT_SCRIPT, [dir], { stdio: 'ignore' });
  return { dir, ca: path.join(dir, 'ca.pem'), cert: path.join(dir, 'server.pem'), key: path.join(dir, 'server.key'),
    remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

module.exports = {
  ECHO_SERVER, REAL_SERVER, startServer, connectClient, request, rawSocket, joinedRawSocket, httpGet,
  makeCertificates, withTimeout, sleep,
};
