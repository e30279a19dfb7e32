// A realistic request mix against a verdano-server prepared by setup.js: each
// connection is the seated device "bench-device" in its own game (connection c
// plays game c+1) and sends, one request in flight, a weighted random mix of
// polls, chat sends and reads, and saves. The first save of a game applies the
// device's real reply turn from the replay tool; later ones are repeats of it,
// which the server answers from the stored answer without applying. Reports
// req/s, p50 and p99 per request kind, and refused answers.
//   node mix-load.js PORT CONNECTIONS SECONDS REPLAY_JSON [WARMUP] [THREADS]
'use strict';
const fs = require('node:fs');
const { Worker, isMainThread, parentPort, workerData } = require('node:worker_threads');

// Weights per hundred requests.
const MIX = [
  ['checkForChangedTurn', 60],
  ['getChatMessages', 15],
  ['sendChatMessage', 10],
  ['readChatMessages', 5],
  ['saveGame', 10],
];

function percentile(sorted, p) {
  return sorted.length === 0 ? 0 : sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

if (isMainThread) {
  const [port, connections, seconds, replayFile, warmup = '2', threads = '4'] = process.argv.slice(2);
  if (!port || !connections || !seconds || !replayFile) {
    console.error('usage: node mix-load.js PORT CONNECTIONS SECONDS REPLAY_JSON [WARMUP] [THREADS]');
    process.exit(2);
  }
  const game = JSON.parse(fs.readFileSync(replayFile, 'utf8'));
  const n = Number(connections);
  const t = Math.min(Number(threads), n);
  const results = [];
  let finished = 0;
  for (let w = 0; w < t; w++) {
    const games = [];
    for (let c = w; c < n; c += t) games.push(c + 1);
    const worker = new Worker(__filename, {
      workerData: { port, games, seconds: Number(seconds), warmup: Number(warmup), save: game.turns[1].form, seed: w + 1 },
    });
    worker.on('message', (m) => results.push(m));
    worker.on('error', (e) => { console.error(e); process.exit(1); });
    worker.on('exit', () => {
      if (++finished < t) return;
      const byKind = new Map(MIX.map(([k]) => [k, { lat: [], refused: 0, reasons: new Set() }]));
      let connected = 0, failures = 0;
      for (const r of results) {
        connected += r.connected; failures += r.failures;
        for (const [k, v] of Object.entries(r.kinds)) {
          const s = byKind.get(k);
          s.lat.push(...v.lat); s.refused += v.refused; v.reasons.forEach((x) => s.reasons.add(x));
        }
      }
      const all = [];
      console.log(`connections ${n} (joined ${connected}, failed ${failures}), ${seconds} s, ${t} load threads`);
      for (const [k, s] of byKind) {
        s.lat.sort((a, b) => a - b); all.push(...s.lat);
        const why = s.reasons.size ? ` (${[...s.reasons].join(', ')})` : '';
        console.log(`  ${k.padEnd(20)} ${(s.lat.length / seconds).toFixed(0).padStart(7)} req/s, p50 ${percentile(s.lat, 0.5).toFixed(2)} ms, p99 ${percentile(s.lat, 0.99).toFixed(2)} ms, refused ${s.refused}${why}`);
      }
      all.sort((a, b) => a - b);
      console.log(`  ${'all'.padEnd(20)} ${(all.length / seconds).toFixed(0).padStart(7)} req/s, p50 ${percentile(all, 0.5).toFixed(2)} ms, p99 ${percentile(all, 0.99).toFixed(2)} ms`);
      process.exit(failures === 0 ? 0 : 1);
    });
  }
} else {
  const { io } = require('socket.io-client');
  const { port, games, seconds, warmup, save, seed } = workerData;
  let state = seed * 2654435761 >>> 0;
  const random = () => { state = (Math.imul(state, 1664525) + 1013904223) >>> 0; return state / 2 ** 32; };
  const pick = () => {
    let r = random() * 100;
    for (const [k, w] of MIX) { if ((r -= w) < 0) return k; }
    return MIX[0][0];
  };
  const kinds = Object.fromEntries(MIX.map(([k]) => [k, { lat: [], refused: 0, reasons: new Set() }]));
  let measuring = false, done = false, connected = 0, failures = 0;

  function form(kind, gameId, count) {
    const envelope = { deviceUniqueIdentifier: 'bench-device', language: 'en', version: '1.0.0' };
    const id = String(gameId);
    switch (kind) {
      case 'checkForChangedTurn': return { action: kind, gameId: id, ...envelope };
      case 'getChatMessages': return { action: kind, gameId: id, lastMessageId: '1', ...envelope };
      case 'sendChatMessage': return { action: kind, gameId: id, message: `bench message ${count}`, ...envelope };
      case 'readChatMessages': return { action: kind, gameId: id, ...envelope };
      default: return { ...save, game_id: id, ...envelope };
    }
  }

  async function run(gameId) {
    const socket = io(`http://127.0.0.1:${port}`, { transports: ['websocket'], reconnection: false });
    try {
      await new Promise((resolve, reject) => { socket.once('connect', resolve); socket.once('connect_error', reject); });
      connected++;
      for (let count = 0; !done; count++) {
        const kind = pick();
        const text = JSON.stringify(form(kind, gameId, count));
        const sent = process.hrtime.bigint();
        const answer = await new Promise((resolve) => { socket.once('response', resolve); socket.emit('message', text); });
        if (!measuring) continue;
        const s = kinds[kind];
        s.lat.push(Number(process.hrtime.bigint() - sent) / 1e6);
        if (answer && answer.failed) { s.refused++; s.reasons.add(answer.reason); }
      }
    } catch (e) {
      failures++;
    } finally {
      socket.close();
    }
  }

  const runs = games.map(run);
  setTimeout(() => { measuring = true; }, warmup * 1000);
  setTimeout(() => { measuring = false; done = true; }, (warmup + seconds) * 1000);
  Promise.all(runs).then(() => {
    const out = {};
    for (const [k, v] of Object.entries(kinds)) out[k] = { lat: v.lat, refused: v.refused, reasons: [...v.reasons] };
    parentPort.postMessage({ kinds: out, connected, failures });
  });
}
