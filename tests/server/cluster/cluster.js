// The multi-process deployment for the tests: tools/multi-server/start.sh
// with the protocol tests' server flags (word data of the replays, a test
// clock, the test credential), and helpers to reach haproxy or one process.
'use strict';
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { io } = require('socket.io-client');
const { h, replay, wordsDir, Device, START } = require('../protocol/peers.js');

const TOOLS = path.join(__dirname, '../../../tools');
const AUTH = 'Basic ' + Buffer.from('verdano:s3cret').toString('base64');

function startCluster(games, servers = 2) {
  const flags = ['--words-dir', wordsDir(games), '--test-clock-start', String(START), '--client-id', 'verdano',
                 '--client-secret', 's3cret', '--worker-threads', '2', '--log-level', 'warning', '--drain-ms', '3000'];
  const dir = execFileSync(path.join(TOOLS, 'multi-server/start.sh'), ['--servers', String(servers),
    process.env.VERDANO_SERVER, '--', ...flags], { encoding: 'utf8' }).trim();
  const read = (f) => fs.readFileSync(path.join(dir, f), 'utf8').trim();
  const cluster = {
    dir,
    url: read('url'),
    conninfo: read('conninfo'),
    pgdir: read('pgdir'),
    server: (i) => ({ url: `http://127.0.0.1:${read(`server-${i}.port`)}` }),
    pid: (i) => Number(read(`server-${i}.pid`)),
    log: (i) => read(`server-${i}.log`),
    stop: () => execFileSync(path.join(TOOLS, 'multi-server/stop.sh'), [dir]),
  };
  // A test that dies still leaves nothing running.
  process.on('exit', () => { try { cluster.stop(); } catch { /* already stopped */ } });
  return cluster;
}

async function metrics(server) {
  const res = await fetch(`${server.url}/metrics`);
  return res.text();
}

// A device on a socket that reconnects (through haproxy, to whichever process
// is up), the way the app does. A request whose connection drops before its
// answer is sent again on the next connection; one answered "tryAgain" is
// sent again after a pause. Every answer is kept, with how often it was sent.
class SteadyDevice {
  constructor(url, id) {
    this.url = url;
    this.id = id;
    this.resent = 0;
  }
  open() {
    this.socket = io(this.url, { transports: ['websocket'], reconnection: true, reconnectionDelay: 100,
                                 reconnectionDelayMax: 500, timeout: 3000 });
    return new Promise((resolve) => this.socket.once('connect', resolve)).then(() => this);
  }
  close() { this.socket.close(); }
  once(form) {
    return new Promise((resolve) => {
      const done = (value) => { this.socket.off('response', onAnswer); this.socket.off('disconnect', onDrop); clearTimeout(timer); resolve(value); };
      const onAnswer = (a) => done(a);
      const onDrop = () => done(null);
      const timer = setTimeout(() => done(null), 3000);
      this.socket.on('response', onAnswer);
      this.socket.on('disconnect', onDrop);
      const send = () => this.socket.emit('message', JSON.stringify(form));
      if (this.socket.connected) send(); else this.socket.once('connect', send);
    });
  }
  async send(fields) {
    const form = { ...fields };
    for (const k of Object.keys(form)) form[k] = String(form[k]);
    Object.assign(form, { deviceModel: 'node', deviceUniqueIdentifier: this.id, deviceName: 'peer', facebookId: '',
                          language: 'en', version: '1.0.0', auth: AUTH });
    for (let attempt = 0; attempt < 20; attempt++) {
      const a = await this.once(form);
      if (a && !(a.failed && a.reason === 'tryAgain') && !(a.result === 'failed' && a.reason === 'tryAgain')) return a;
      this.resent++;
      await h.sleep(a ? 250 : 50);
    }
    throw new Error(`no answer to ${fields.action} after 20 attempts`);
  }
}

module.exports = { startCluster, metrics, SteadyDevice, Device, h, replay, START };
