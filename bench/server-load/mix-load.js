// A realistic request mix against a verdano-server: every connection plays
// whole games through the server, acting as both seats of each game (two
// devices on one Socket.IO connection, one request in flight). A game: both
// devices name themselves, the host asks for a friend game, its first save
// opens it, the guest joins by the code; then the replayed turns alternate,
// each save a new turn the server checks and commits. Between saves a
// weighted random mix of polls (by the waiting seat) and chat; after every
// save the next mover polls, sees the turn and loads the game, as the client
// does. When a game ends the connection opens the next game of the pool
// (made by make-pool.js) with two fresh devices, so every game is new.
// Measuring starts WARMUP seconds after every connection has opened its first
// game (with 1000 connections the openings alone take seconds).
// --saves-only: nothing between the saves, no poll or load after them: each
// connection only saves new turns (and opens the next game), which tells
// what the save path alone does per second.
// Reports req/s, p50 and p99 per request kind, saves of new turns apart from
// the openings, refused answers ("failed") and answers that contradict the
// game played ("wrong"); exits 1 when there is any. With CPU_PIDS (a list of
// process ids: the server, PostgreSQL's postmaster) it also reports the CPU
// time those processes and their children used while measuring.
//   node mix-load.js [--saves-only] PORT CONNECTIONS SECONDS POOL_JSON [WARMUP] [THREADS] [CPU_PIDS]
'use strict';
const fs = require('node:fs');
const { Worker, isMainThread, parentPort, workerData } = require('node:worker_threads');

// Weights per hundred requests between the saves of a game.
const MIX = [
  ['checkForChangedTurn', 60],
  ['getChatMessages', 15],
  ['sendChatMessage', 10],
  ['readChatMessages', 5],
  ['saveGame', 10],
];
// Report order: a turn's requests, then what opening a game costs.
const KINDS = ['checkForChangedTurn', 'loadGame', 'getChatMessages', 'sendChatMessage', 'readChatMessages',
  'saveGame', 'saveGame (opening)', 'setPlayerName', 'joinOrLoadGame', 'joinFriendsGame'];

function percentile(sorted, p) {
  return sorted.length === 0 ? 0 : sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function newTally() {
  return Object.fromEntries(KINDS.map((k) => [k, { lat: [], failed: 0, wrong: 0, reasons: [] }]));
}

// CPU ticks (user and system) of the given processes and of their children
// (PostgreSQL's backends), by process id; gone processes are left out.
function cpuTicks(roots) {
  const out = new Map();
  const stat = (pid) => {
    try {
      const text = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = text.slice(text.lastIndexOf(')') + 2).split(' ');
      return { ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) };
    } catch { return null; }
  };
  const wanted = new Set(roots.map(String));
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    const s = stat(pid);
    if (s && (wanted.has(pid) || wanted.has(String(s.ppid)))) out.set(pid, s.ticks);
  }
  return out;
}

function cpuSeconds(before, after) {
  let ticks = 0;
  for (const [pid, t] of after) ticks += t - (before.get(pid) || 0);
  return ticks / 100;  // USER_HZ
}

function report(results, n, seconds, threads, cpu, savesOnly) {
  const tally = newTally();
  let connected = 0, errors = 0, opened = 0, finished = 0, abandoned = 0;
  for (const r of results) {
    connected += r.connected; errors += r.errors;
    opened += r.opened; finished += r.finished; abandoned += r.abandoned;
    for (const k of KINDS) {
      const s = tally[k], v = r.kinds[k];
      for (const x of v.lat) s.lat.push(x);
      s.failed += v.failed; s.wrong += v.wrong;
      for (const why of v.reasons) if (!s.reasons.includes(why) && s.reasons.length < 3) s.reasons.push(why);
    }
  }
  console.log(`${savesOnly ? 'saves only: ' : ''}connections ${n} (connected ${connected}, lost ${errors}), ${seconds} s, ${threads} load threads; ` +
    `games opened ${opened}, ended ${finished}, abandoned ${abandoned}`);
  const all = [];
  let bad = errors + abandoned;
  const line = (name, lat, tail) => console.log(`  ${name.padEnd(20)} ${(lat.length / seconds).toFixed(0).padStart(7)} req/s, ` +
    `p50 ${percentile(lat, 0.5).toFixed(2)} ms, p99 ${percentile(lat, 0.99).toFixed(2)} ms${tail}`);
  for (const k of KINDS) {
    const s = tally[k];
    s.lat.sort((a, b) => a - b);
    for (const x of s.lat) all.push(x);
    bad += s.failed + s.wrong;
    const why = s.reasons.length ? ` (${s.reasons.join('; ')})` : '';
    line(k, s.lat, `, failed ${s.failed}, wrong ${s.wrong}${why}`);
  }
  all.sort((a, b) => a - b);
  line('all', all, '');
  if (cpu !== null) {
    console.log(`  server CPU while measuring: ${cpu.toFixed(2)} s in ${seconds} s (${(100 * cpu / seconds).toFixed(0)} % of a core), ` +
      `${(1e6 * cpu / Math.max(1, all.length)).toFixed(0)} µs per request`);
  }
  return bad;
}

if (isMainThread) {
  const args = process.argv.slice(2);
  const savesOnly = args[0] === '--saves-only';
  if (savesOnly) args.shift();
  const [port, connections, seconds, poolFile, warmup = '2', threads = '4', cpuPids = ''] = args;
  if (!port || !connections || !seconds || !poolFile) {
    console.error('usage: node mix-load.js [--saves-only] PORT CONNECTIONS SECONDS POOL_JSON [WARMUP] [THREADS] [CPU_PIDS]');
    process.exit(2);
  }
  const pool = JSON.parse(fs.readFileSync(poolFile, 'utf8'));
  const n = Number(connections);
  const t = Math.max(1, Math.min(Number(threads), n));
  // Device ids of this run only: a second run against the same database
  // still plays new games.
  const tag = `${process.pid.toString(36)}${Date.now().toString(36)}`;
  const results = [];
  const workers = [];
  let finished = 0, ready = 0, started = false;
  const begun = Date.now();
  const go = (why) => {
    if (started) return;
    started = true;
    console.log(`first games opened after ${((Date.now() - begun) / 1000).toFixed(1)} s${why}`);
    for (const w of workers) w.postMessage('go');
    if (roots.length) {
      setTimeout(() => { cpuBefore = cpuTicks(roots); }, Number(warmup) * 1000);
      setTimeout(() => { cpuUsed = cpuSeconds(cpuBefore, cpuTicks(roots)); }, (Number(warmup) + Number(seconds)) * 1000);
    }
  };
  const roots = cpuPids.split(/[\s,]+/).filter(Boolean);
  let cpuBefore = null, cpuUsed = null;
  // A server that cannot open them all still gets measured, and says so.
  setTimeout(() => go(' (not all: timed out)'), 120000).unref();
  for (let w = 0; w < t; w++) {
    const lanes = [];
    for (let c = w; c < n; c += t) lanes.push(c);
    const worker = new Worker(__filename, {
      workerData: { port, lanes, pool, seconds: Number(seconds), warmup: Number(warmup), seed: w + 1, tag, savesOnly },
    });
    workers.push(worker);
    worker.on('message', (m) => {
      if (m === 'ready') { if (++ready === t) go(''); } else results.push(m);
    });
    worker.on('error', (e) => { console.error(e); process.exit(1); });
    worker.on('exit', () => {
      if (++finished < t) return;
      process.exit(report(results, n, Number(seconds), t, cpuUsed, savesOnly) === 0 ? 0 : 1);
    });
  }
} else {
  const { io } = require('socket.io-client');
  const { port, lanes, pool, seconds, warmup, seed, tag, savesOnly } = workerData;
  let state = seed * 2654435761 >>> 0;
  const random = () => { state = (Math.imul(state, 1664525) + 1013904223) >>> 0; return state / 2 ** 32; };
  const pick = () => {
    if (savesOnly) return 'saveGame';
    let r = random() * 100;
    for (const [k, w] of MIX) { if ((r -= w) < 0) return k; }
    return MIX[0][0];
  };
  const kinds = newTally();
  let measuring = false, done = false;
  const counts = { connected: 0, errors: 0, opened: 0, finished: 0, abandoned: 0 };
  let waitingLanes = lanes.length;
  const laneReady = () => { if (--waitingLanes === 0) parentPort.postMessage('ready'); };

  // A game that went wrong is left: its later answers would only repeat the fault.
  class Abandon extends Error {}

  function fault(kind, field, why) {
    const s = kinds[kind];
    s[field]++;
    if (s.reasons.length < 3) s.reasons.push(why);
    throw new Abandon(why);
  }

  async function lane(c) {
    const socket = io(`http://127.0.0.1:${port}`, { transports: ['websocket'], reconnection: false });
    // A lost connection fails the request in flight instead of leaving it waiting.
    let lost = null;
    socket.on('disconnect', (why) => { if (lost) lost(new Error(`disconnected: ${why}`)); });
    const request = async (kind, device, fields) => {
      const text = JSON.stringify({ ...fields, deviceUniqueIdentifier: device, language: 'en', version: '1.0.0' });
      const sent = process.hrtime.bigint();
      const answer = await new Promise((resolve, reject) => {
        lost = reject;
        socket.once('response', resolve);
        socket.emit('message', text);
      });
      lost = null;
      if (measuring) kinds[kind].lat.push(Number(process.hrtime.bigint() - sent) / 1e6);
      if (!answer || typeof answer !== 'object') fault(kind, 'failed', 'no answer object');
      if (answer.failed) fault(kind, 'failed', `${answer.reason}${answer.detail ? `: ${answer.detail}` : ''}`);
      return answer;
    };
    const expect = (kind, ok, why) => { if (!ok) fault(kind, 'wrong', why); };

    let first = true;
    const onOpened = () => { if (first) { first = false; laneReady(); } };

    async function play(game, devices) {
      const [host, guest] = devices;
      for (const [i, d] of devices.entries()) {
        await request('setPlayerName', d, { action: 'setPlayerName', playerName: `Mix${i + 1}`, newPlayer: 'true' });
      }
      const asked = await request('joinOrLoadGame', host,
        { action: 'joinOrLoadGame', gameRulesType: game.rulesType, hostFriendsGame: 'true' });
      expect('joinOrLoadGame', asked.joined === 'no', `joined ${asked.joined}`);
      const opened = await request('saveGame (opening)', host, { ...game.turns[0].form, hostFriend: 'true', game_id: '0' });
      expect('saveGame (opening)', opened.game === 'new' && opened.game_id > 0 && opened.invite_code > 0,
        `answer ${JSON.stringify(opened)}`);
      const id = opened.game_id;
      counts.opened++;
      const joined = await request('joinFriendsGame', guest, { action: 'joinFriendsGame', code: String(opened.invite_code) });
      expect('joinFriendsGame', joined.game_id === id, `answer ${JSON.stringify(joined).slice(0, 200)}`);
      onOpened();

      const gameId = String(id);
      const lastSeen = [0, 0];
      let next = 1;       // the replayed turn to save next; also the server's count of applied turns
      let loaded = true;  // the mover has seen the last turn (the guest's join answer is the whole game)
      const turnOk = (a, mover) => a.currentTurn === next && a.currentPlayer === mover;
      while (!done && next < game.turns.length) {
        const mover = game.turns[next].seat;
        if (!loaded) {
          const seen = await request('checkForChangedTurn', devices[mover - 1], { action: 'checkForChangedTurn', gameId });
          expect('checkForChangedTurn', turnOk(seen, mover), `turn ${seen.currentTurn} player ${seen.currentPlayer}, expected ${next} ${mover}`);
          const whole = await request('loadGame', devices[mover - 1], { action: 'loadGame', gameId });
          expect('loadGame', turnOk(whole, mover), `turn ${whole.currentTurn} player ${whole.currentPlayer}, expected ${next} ${mover}`);
          loaded = true;
          continue;
        }
        const kind = pick();
        const seat = kind === 'checkForChangedTurn' ? 3 - mover : 1 + Math.floor(random() * 2);
        const device = devices[seat - 1];
        switch (kind) {
          case 'checkForChangedTurn': {
            const a = await request(kind, device, { action: kind, gameId });
            expect(kind, turnOk(a, mover), `turn ${a.currentTurn} player ${a.currentPlayer}, expected ${next} ${mover}`);
            break;
          }
          case 'getChatMessages': {
            const a = await request(kind, device, { action: kind, gameId, lastMessageId: String(lastSeen[seat - 1]) });
            for (const m of a.chatMessages || []) lastSeen[seat - 1] = Math.max(lastSeen[seat - 1], m.id);
            break;
          }
          case 'sendChatMessage': {
            const a = await request(kind, device, { action: kind, gameId, message: `turn ${next}, seat ${seat}` });
            expect(kind, a.id > 0, `answer ${JSON.stringify(a)}`);
            break;
          }
          case 'readChatMessages':
            await request(kind, device, { action: kind, gameId });
            break;
          default: {
            const last = next === game.turns.length - 1;
            const a = await request('saveGame', devices[mover - 1], { ...game.turns[next].form, game_id: gameId });
            const ends = last && game.ended;
            expect('saveGame', a.game_id === id && (ends ? a.game === 'end' : a.game !== 'end' && a.currentTurn === next + 1),
              `turn ${next + 1}: answer ${JSON.stringify(a)}`);
            next++;
            loaded = savesOnly;
            if (ends) counts.finished++;
          }
        }
      }
    }

    try {
      await new Promise((resolve, reject) => { socket.once('connect', resolve); socket.once('connect_error', reject); });
      counts.connected++;
      for (let k = 0; !done; k++) {
        const game = pool[(c + k) % pool.length];
        try {
          await play(game, [1, 2].map((s) => `mix-${tag}-${c}-${k}-${s}`));
        } catch (e) {
          if (!(e instanceof Abandon)) throw e;
          counts.abandoned++;
          onOpened();
        }
      }
    } catch (e) {
      counts.errors++;
    } finally {
      onOpened();
      socket.close();
    }
  }

  const runs = lanes.map(lane);
  parentPort.once('message', () => {
    setTimeout(() => { measuring = true; }, warmup * 1000);
    setTimeout(() => { measuring = false; done = true; }, (warmup + seconds) * 1000);
  });
  Promise.all(runs).then(() => parentPort.postMessage({ kinds, ...counts }));
}
