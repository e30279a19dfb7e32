// The flood benchmark's peers (run-flood-bench.sh runs each in its own process):
//   node flood-load.js setup PORT REPLAY_JSON        prints {"gameId":...}: "attacker" hosts, "victim" joins
//   node flood-load.js normal PORT GAME_ID SECONDS    the victim as normal clients: 10 connections, each polls
//                                                     the turn and the chat every 200 ms (a real client: every
//                                                     5 and 7 s), one request at a time; prints their latencies
//   node flood-load.js chat|frames|small-frames PORT GAME_ID SECONDS [CONNECTIONS]
//     chat:   CONNECTIONS (16) of the attacker's device send "sendChatMessage" of 500 characters back to back,
//             16 in flight each
//     frames: CONNECTIONS send member-dense requests ("n":0 members), each as large as the server's announced
//             maxPayload (at most 1,000,000 bytes), 16 in flight each; a connection that is closed opens again
//     small-frames: the same with at most 1,000 members (some 9 KB), under every request limit of the server
'use strict';
const fs = require('node:fs');
const { io } = require('socket.io-client');

const [mode, port, arg, secondsText, connectionsText] = process.argv.slice(2);
const url = `http://127.0.0.1:${port}`;

function connect() {
  const socket = io(url, { transports: ['websocket'], reconnection: false, timeout: 5000 });
  return new Promise((resolve, reject) => {
    socket.once('connect', () => resolve(socket));
    socket.once('connect_error', (e) => { socket.close(); reject(e); });
  });
}
const form = (device, fields) => JSON.stringify({ ...fields, deviceUniqueIdentifier: device, language: 'en', version: '1.0.0' });
function send(socket, device, fields) {
  return new Promise((resolve) => { socket.once('response', resolve); socket.emit('message', form(device, fields)); });
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function setup() {
  const game = JSON.parse(fs.readFileSync(arg, 'utf8'));
  const s = await connect();
  await send(s, 'attacker', { action: 'setPlayerName', playerName: 'Mallory', newPlayer: 'true' });
  await send(s, 'victim', { action: 'setPlayerName', playerName: 'Victor', newPlayer: 'true' });
  const opened = await send(s, 'attacker', { ...game.turns[0].form, game_id: '0' });
  if (opened.failed) throw new Error(JSON.stringify(opened));
  const joined = await send(s, 'victim', { action: 'joinOrLoadGame', gameRulesType: game.rulesType });
  if (joined.game_id !== opened.game_id) throw new Error(`join failed: ${JSON.stringify(joined)}`);
  s.close();
  console.log(JSON.stringify({ gameId: opened.game_id }));
}

function percentile(sorted, p) { return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : NaN; }

async function normal() {
  const gameId = String(arg);
  const seconds = Number(secondsText);
  const latencies = [];
  let failed = 0, lost = 0;
  const end = Date.now() + seconds * 1000;
  const client = async (offset) => {
  let lastMessageId = 0;
  await sleep(offset);
  let socket = await connect();
  while (Date.now() < end) {
    for (const fields of [{ action: 'checkForChangedTurn', gameId },
                          { action: 'getChatMessages', gameId, iAmPlayer: '2', lastMessageId: String(lastMessageId) }]) {
      const t0 = process.hrtime.bigint();
      const answer = await Promise.race([send(socket, 'victim', fields), sleep(10000).then(() => null)]);
      if (!answer) { lost++; socket.close(); socket = await connect(); continue; }
      latencies.push(Number(process.hrtime.bigint() - t0) / 1e6);
      if (answer.failed) failed++;
      if (answer.chatMessages) {
        for (const m of answer.chatMessages) lastMessageId = Math.max(lastMessageId, m.id);
        if (lastMessageId === 0) lastMessageId = 1;
      }
    }
    await sleep(200);
  }
  socket.close();
  };
  // Spread over the 200 ms, so that the requests do not come in waves.
  await Promise.all(Array.from({ length: 10 }, (_, i) => client(i * 20)));
  latencies.sort((a, b) => a - b);
  const f = (x) => x.toFixed(1);
  console.log(`normal clients: ${latencies.length} requests, p50 ${f(percentile(latencies, 0.5))} ms, ` +
              `p99 ${f(percentile(latencies, 0.99))} ms, max ${f(latencies.at(-1))} ms, failed ${failed}, unanswered ${lost}`);
}

async function flood() {
  const gameId = String(arg);
  const seconds = Number(secondsText);
  const connections = Number(connectionsText || 16);
  const end = Date.now() + seconds * 1000;
  let sent = 0, answered = 0, closed = 0, refused = 0;
  let frame = null;
  const makeFrame = (maxPayload) => {
    if (mode === 'chat') {
      return form('attacker', { action: 'sendChatMessage', gameId, player: '1', message: 'w'.repeat(500) });
    }
    // Member-dense: "n":0 members until the frame would pass the server's limit.
    // The text travels as a JSON string: each quote gains a backslash.
    const budget = Math.min(maxPayload, 1000000) - 200;
    const parts = [];
    let bytes = 120;
    const members = mode === 'small-frames' ? 1000 : Infinity;
    for (let i = 0; i < members && bytes + 20 < budget; i++) { const p = `"${i}":0`; parts.push(p); bytes += p.length + 3; }
    return `{"action":"loadInfo","deviceUniqueIdentifier":"attacker",${parts.join(',')}}`;
  };
  const lane = async () => {
    while (Date.now() < end) {
      let socket;
      try { socket = await connect(); } catch { refused++; await sleep(100); continue; }
      const maxPayload = socket.io.engine._maxPayload > 0 ? socket.io.engine._maxPayload : 1000000;
      if (!frame) frame = makeFrame(maxPayload);
      await new Promise((resolve) => {
        let inFlight = 0;
        const pump = () => {
          while (inFlight < 16 && Date.now() < end && socket.connected) { socket.emit('message', frame); inFlight++; sent++; }
          if (Date.now() >= end) { socket.close(); resolve(); }
        };
        socket.on('response', (a) => { inFlight--; answered++; if (a && a.failed) refused++; pump(); });
        const timer = setInterval(() => { if (Date.now() >= end) { clearInterval(timer); socket.close(); resolve(); } }, 200);
        socket.on('disconnect', (why) => { clearInterval(timer); if (why !== 'io client disconnect') closed++; resolve(); });
        pump();
      });
    }
  };
  await Promise.all(Array.from({ length: connections }, lane));
  const size = frame ? Buffer.byteLength(frame) : 0;
  console.log(`${mode} flood: ${connections} connections, request ${size} bytes, ${sent} sent, ${answered} answered ` +
              `(${refused} refused), ${closed} closed by the server`);
  process.exit(0);
}

const run = { setup, normal, chat: flood, frames: flood, 'small-frames': flood }[mode];
if (!run) { console.error('usage: flood-load.js setup|normal|chat|frames|small-frames PORT ...'); process.exit(2); }
run().catch((e) => { console.error(e); process.exit(1); });
