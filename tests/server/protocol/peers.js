// Two (or more) simulated devices against the real verdano-server: each
// device is a reference socket.io-client with the client's envelope. Games
// come from the replay tool, so the peers need no rules of their own.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('../node/helpers.js');

const SERVER = process.env.VERDANO_SERVER;
const REPLAY = process.env.VERDANO_REPLAY;
const PG = process.env.VERDANO_PG_CONNINFO;  // set: run on PostgreSQL
const START = 1772618400;                    // the server clock's start, 2026-03-04 10:00 UTC
const AUTH = 'Basic ' + Buffer.from('verdano:s3cret').toString('base64');

const replays = new Map();
function replay(rules, seed) {
  const key = `${rules}/${seed}`;
  if (!replays.has(key)) {
    replays.set(key, JSON.parse(execFileSync(REPLAY, ['--rules', rules, '--seed', String(seed)], { encoding: 'utf8' })));
  }
  return replays.get(key);
}

// A folder of word data that knows every word of the given replays.
function wordsDir(games) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'verdano-words-'));
  const words = new Set(['cat', 'dog']);
  for (const g of games) for (const w of g.words) words.add(w);
  fs.writeFileSync(path.join(dir, 'en'), [...words].sort().join('\n') + '\n');
  fs.writeFileSync(path.join(dir, 'en_meanings.tsv'), 'cat\ta small feline\n');
  return dir;
}

let dbCount = 0;
// A fresh database for one server: a file, or a new PostgreSQL database.
function freshDatabase(dir) {
  if (!PG) return ['--db-path', path.join(dir, 'game.db')];
  const name = `verdano_t${process.pid}_${++dbCount}`;
  execFileSync('psql', [PG, '-q', '-c', `CREATE DATABASE ${name}`]);
  const url = PG.replace(/dbname=\S+/, `dbname=${name}`);
  return ['--db-backend', 'postgresql', '--db-url', url];
}

async function startGameServer(games, { database, extra = [] } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'verdano-proto-'));
  const db = database || freshDatabase(dir);
  const args = ['--words-dir', wordsDir(games), '--test-clock-start', String(START), '--client-id', 'verdano',
                '--client-secret', 's3cret', '--worker-threads', '2', '--log-level', 'warning', ...db, ...extra];
  const server = await h.startServer(args, SERVER);
  server.database = db;
  server.args = args;
  return server;
}

class Device {
  constructor(server, id) { this.server = server; this.id = id; }
  async open() { this.socket = await h.connectClient(this.server.url); return this; }
  close() { if (this.socket) this.socket.close(); }
  form(fields) {
    const form = { ...fields };
    for (const k of Object.keys(form)) form[k] = String(form[k]);
    return Object.assign(form, {
      deviceModel: 'node', deviceUniqueIdentifier: this.id, deviceName: 'peer', facebookId: '',
      language: fields.language || 'en', version: '1.0.0', auth: AUTH,
    });
  }
  send(fields) { return h.request(this.socket, this.form(fields)); }
  // Sends the requests back to back and resolves with every answer.
  async burst(list) {
    const answers = [];
    const all = new Promise((resolve) => {
      const onAnswer = (a) => {
        answers.push(a);
        if (answers.length === list.length) { this.socket.off('response', onAnswer); resolve(answers); }
      };
      this.socket.on('response', onAnswer);
    });
    for (const fields of list) this.socket.emit('message', JSON.stringify(this.form(fields)));
    return h.withTimeout(all, 10000, 'a burst of answers');
  }
  async named(name) {
    const a = await this.send({ action: 'setPlayerName', playerName: name, newPlayer: 'true' });
    if (a.failed) throw new Error(`name refused: ${JSON.stringify(a)}`);
    this.playerId = (await this.send({ action: 'loadInfo', ratingsLoaded: 'true' })).playerId;
    return this;
  }
  save(form, gameId) { return this.send({ ...form, game_id: String(gameId) }); }
}

async function devices(server, ...names) {
  const out = [];
  for (const n of names) out.push(await (await new Device(server, `${n}-${Math.random()}`).open()).named(n));
  return out;
}

// Plays turns [0, upTo) of a replay; host is seat 1. Returns the game id and the answers.
async function play(game, host, guest, upTo, { friend = false } = {}) {
  let id = 0;
  const answers = [];
  for (let i = 0; i < Math.min(upTo, game.turns.length); i++) {
    const t = game.turns[i];
    const form = friend && i === 0 ? { ...t.form, hostFriend: 'true' } : t.form;
    const a = await (t.seat === 1 ? host : guest).save(form, id);
    if (a.failed) throw new Error(`turn ${i + 1} refused: ${JSON.stringify(a)}`);
    answers.push(a);
    if (i === 0) {
      id = a.game_id;
      const j = friend
        ? await guest.send({ action: 'joinFriendsGame', code: a.invite_code })
        : await guest.send({ action: 'joinOrLoadGame', gameRulesType: game.rulesType });
      if (j.game_id !== id) throw new Error(`join failed: ${JSON.stringify(j)}`);
    }
  }
  return { id, answers };
}

module.exports = { h, replay, wordsDir, startGameServer, devices, play, Device, START, PG };
