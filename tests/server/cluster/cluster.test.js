// Several verdano-server processes on one PostgreSQL behind haproxy
// (tools/multi-server): what crosses processes stays right, and the faults of
// one process or of the database lose no answered save.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { startCluster, metrics, SteadyDevice, Device, h, replay } = require('./cluster.js');

const SEEDS = [3, 7, 11, 21, 29, 33];
const games = () => SEEDS.map((s) => replay('fewWords', s));

async function named(server, name, id = `${name}-${Math.random()}`) {
  const d = await new Device(server, id).open();
  const a = await d.send({ action: 'setPlayerName', playerName: name, newPlayer: 'true' });
  if (a.failed) throw new Error(JSON.stringify(a));
  d.playerId = (await d.send({ action: 'loadInfo', ratingsLoaded: 'true' })).playerId;
  return d;
}

let cluster;
const opened = [];
const keep = (d) => { opened.push(d); return d; };
test.before(() => { cluster = startCluster(games()); });
test.after(() => { for (const d of opened) d.close(); cluster.stop(); });

test('two players on two processes play one game; a poll on the other process sees each save at once', async () => {
  const g = games()[0];
  const a = cluster.server(1), b = cluster.server(2);
  const ann = keep(await named(a, 'Ann'));
  const bob = keep(await named(b, 'Bob'));
  const annOnB = keep(await new Device(b, ann.id).open());
  const bobOnA = keep(await new Device(a, bob.id).open());
  let id = 0;
  for (let i = 0; i < g.turns.length; i++) {
    const t = g.turns[i];
    const mover = t.seat === 1 ? ann : bob;
    const saved = await mover.save(i === 0 ? { ...t.form, hostFriend: 'true' } : t.form, id);
    assert.ok(!saved.failed, `turn ${i + 1}: ${JSON.stringify(saved)}`);
    if (i === 0) {
      id = saved.game_id;
      const j = await bob.send({ action: 'joinFriendsGame', code: saved.invite_code });
      assert.equal(j.game_id, id);
      continue;
    }
    // The mover's process answered; the waiting seat polls the other one.
    const watcher = t.seat === 1 ? bobOnA : annOnB;
    const poll = await watcher.send({ action: 'checkForChangedTurn', gameId: id });
    assert.equal(poll.currentTurn, i + 1, `poll after turn ${i + 1}`);
  }
  const final = await annOnB.send({ action: 'loadGame', gameId: id });
  assert.ok(final.ended > 0);
  assert.equal((await bobOnA.send({ action: 'getTimeLine', gameId: id })).logs.length, g.turns.length);
});

test('connections through haproxy reach every process, with no sticky session', async () => {
  const through = [];
  for (let i = 0; i < 6; i++) through.push(keep(await named({ url: cluster.url }, `Via${i}`)));
  const counts = [];
  for (const i of [1, 2]) {
    const page = await metrics(cluster.server(i));
    counts.push(Number(/^verdano_connections (\d+)$/m.exec(page)[1]));
    assert.match(page, /^verdano_requests_total\{action="setPlayerName",outcome="ok"\} [1-9]/m);
    assert.match(page, /^verdano_request_duration_seconds_bucket\{action="loadInfo",le="\+Inf"\} [1-9]/m);
    // setPlayerName waits for a worker (a poll of a known device would not).
    assert.match(page, /^verdano_database_pool_wait_seconds_count [1-9]/m);
    assert.match(page, /^verdano_database_pool_waiting \d+$/m);
    assert.match(page, /^verdano_queued_notices 0$/m);
  }
  assert.ok(counts.every((c) => c >= 3), `connections per process: ${counts}`);
  // The operator's pages are not served through the balancer.
  assert.equal((await fetch(`${cluster.url}/metrics`)).status, 404);
  assert.equal((await fetch(`${cluster.url}/health`)).status, 404);
});

test('random pairing through two processes at once: no one meets himself, no waiting game gets two guests', async () => {
  const g = games()[1];
  const servers = [cluster.server(1), cluster.server(2)];
  const hosts = [], joiners = [];
  for (let i = 0; i < 6; i++) hosts.push(keep(await named(servers[i % 2], `Host${i}`)));
  for (let i = 0; i < 8; i++) joiners.push(keep(await named(servers[i % 2], `Join${i}`)));
  const waiting = new Map();
  for (const host of hosts) {
    const a = await host.save(g.turns[0].form, 0);
    assert.ok(!a.failed, JSON.stringify(a));
    waiting.set(a.game_id, host);
  }
  const everyone = [...joiners, ...hosts];
  const answers = await Promise.all(everyone.map((d) => d.send({ action: 'joinOrLoadGame', gameRulesType: g.rulesType })));
  const joined = answers.map((a, i) => ({ a, who: everyone[i] })).filter(({ a }) => a.joined === 'yes');
  const ids = joined.map(({ a }) => a.game_id);
  assert.equal(new Set(ids).size, ids.length, `a game joined twice: ${ids}`);
  assert.equal(ids.length, waiting.size, 'every waiting game found one guest');
  for (const { a, who } of joined) {
    assert.ok(waiting.has(a.game_id), `joined a game that was not waiting: ${a.game_id}`);
    assert.notEqual(waiting.get(a.game_id).playerId, who.playerId, `${who.id} met himself`);
    const game = await who.send({ action: 'loadGame', gameId: a.game_id });
    assert.notEqual(game.player1_name, game.player2_name);
  }
});

test('the wrong-code limit holds across processes', async () => {
  const host = keep(await named(cluster.server(1), 'Code'));
  const opened = await host.save({ ...games()[2].turns[0].form, hostFriend: 'true' }, 0);
  const id = `Guess-${Math.random()}`;
  const guesser = keep(await named(cluster.server(2), 'Guess', id));
  const sockets = [];
  for (let i = 0; i < 14; i++) sockets.push(keep(await new Device(cluster.server(1 + (i % 2)), id).open()));
  const wrong = String((Number(opened.invite_code) % 999999999) + 1).padStart(9, '1');
  const answers = await Promise.all(sockets.map((s) => s.send({ action: 'joinFriendsGame', code: wrong })));
  assert.ok(answers.every((a) => a.wrongCode === true), JSON.stringify(answers));
  const limited = answers.filter((a) => a.reason === 'tooManyWrongCodes').length;
  assert.equal(answers.length - limited, 10, 'ten wrong-code answers between both processes');
  const right = await guesser.send({ action: 'joinFriendsGame', code: opened.invite_code });
  assert.equal(right.reason, 'tooManyWrongCodes');
});

test('a scheduled job runs once across the processes', async () => {
  const g = games()[3];
  const ann = keep(await named(cluster.server(1), 'Lapse'));
  const bob = keep(await named(cluster.server(1), 'Lapsed'));
  const first = await ann.save({ ...g.turns[0].form, hostFriend: 'true' }, 0);
  assert.equal((await bob.send({ action: 'joinFriendsGame', code: first.invite_code })).game_id, first.game_id);
  assert.ok(!(await bob.save(g.turns[1].form, first.game_id)).failed);
  const bobOnB = keep(await new Device(cluster.server(2), bob.id).open());
  await Promise.all([ann.send({ action: 'testAdvanceClock', seconds: 24 * 3600 + 1 }),
                     bobOnB.send({ action: 'testAdvanceClock', seconds: 24 * 3600 + 1 })]);
  const line = await bobOnB.send({ action: 'getTimeLine', gameId: first.game_id });
  assert.equal(line.logs.filter((l) => l.action === '#timeout#').length, 1);
});

// Pairs of reconnecting devices through haproxy, each pair a friend game
// opened and joined before `fault` runs; then every pair plays its turns and
// the fault strikes. Every turn must end up applied exactly once.
async function playThroughFault(names, fault) {
  const gs = games();
  const pairs = [];
  for (let p = 0; p < gs.length; p++) {
    const host = keep(await new SteadyDevice(cluster.url, `${names}H${p}-${Math.random()}`).open());
    const guest = keep(await new SteadyDevice(cluster.url, `${names}G${p}-${Math.random()}`).open());
    for (const [d, n] of [[host, 'H'], [guest, 'G']]) {
      await d.send({ action: 'setPlayerName', playerName: `${names}${n}${p}`, newPlayer: 'true' });
    }
    const first = await host.send({ ...gs[p].turns[0].form, hostFriend: 'true', game_id: '0' });
    assert.ok(!first.failed, JSON.stringify(first));
    const j = await guest.send({ action: 'joinFriendsGame', code: first.invite_code });
    if (j.game_id !== first.game_id) {
      // A join sent again after a lost answer finds its code used: the first one seated him.
      assert.ok(guest.resent > 0 && j.wrongCode, JSON.stringify(j).slice(0, 300));
      const seated = await guest.send({ action: 'loadGame', gameId: first.game_id });
      assert.equal(seated.player2_name, `${names}G${p}`);
    }
    pairs.push({ host, guest, id: first.game_id, game: gs[p], answered: 1 });
  }
  const runs = pairs.map(async (pair) => {
    for (let i = 1; i < pair.game.turns.length; i++) {
      const t = pair.game.turns[i];
      const a = await (t.seat === 1 ? pair.host : pair.guest).send({ ...t.form, game_id: String(pair.id) });
      assert.ok(!a.failed, `turn ${i + 1} of game ${pair.id}: ${JSON.stringify(a)}`);
      pair.answered = i + 1;
    }
  });
  // Strike while every game is still under way: a few turns in.
  for (let i = 0; i < 2000 && pairs.reduce((n, p) => n + p.answered, 0) < pairs.length * 2; i++) await h.sleep(2);
  await fault();
  await Promise.all(runs);
  let resent = 0;
  for (const pair of pairs) {
    resent += pair.host.resent + pair.guest.resent;
    const line = await pair.host.send({ action: 'getTimeLine', gameId: pair.id });
    assert.equal(line.logs?.length, pair.game.turns.length, `game ${pair.id}: each turn applied once: ${JSON.stringify(line).slice(0, 300)}`);
    const final = await pair.guest.send({ action: 'loadGame', gameId: pair.id });
    assert.ok(final.ended > 0, `game ${pair.id} ended`);
  }
  return resent;
}

test('PostgreSQL restarted under load: the servers reconnect, no answered save is lost or applied twice', async () => {
  const bindir = fs.readFileSync(path.join(cluster.pgdir, 'bindir'), 'utf8').trim();
  const asPostgres = process.getuid() === 0 ? ['runuser', ['-u', 'postgres', '--']] : [null, []];
  const resent = await playThroughFault('Pg', async () => {
    const cmd = [path.join(bindir, 'pg_ctl'), '-D', path.join(cluster.pgdir, 'data'), '-m', 'fast', '-w', 'restart'];
    if (asPostgres[0]) execFileSync(asPostgres[0], [...asPostgres[1], ...cmd], { stdio: 'ignore' });
    else execFileSync(cmd[0], cmd.slice(1), { stdio: 'ignore' });
  });
  assert.ok(resent > 0, 'some request met the restart');
});

test('SIGTERM drains: health fails first, new connections go elsewhere, then the old ones close', async () => {
  const s1 = cluster.server(1);
  const old = keep(await named(s1, 'Old'));
  const closed = new Promise((resolve) => old.socket.once('disconnect', resolve));
  process.kill(cluster.pid(1), 'SIGTERM');
  await h.sleep(200);
  const health = await fetch(`${s1.url}/health`);
  assert.equal(health.status, 503);
  assert.equal((await health.text()).trim(), 'draining');
  // Still served while draining.
  assert.equal((await old.send({ action: 'loadInfo' })).playerId, old.playerId);
  const refused = await new Promise((resolve, reject) => {
    require('node:http').get(`${s1.url}/socket.io/?EIO=4&transport=websocket`, {
      headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13', 'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==' },
    }, (res) => { res.resume(); resolve(res.statusCode); }).on('error', reject);
  });
  assert.equal(refused, 503, 'a draining process refuses new upgrades');
  // Once haproxy's checks (every 500 ms, two failures) have seen it, new
  // players reach the other process.
  await h.sleep(1300);
  const fresh = keep(await named({ url: cluster.url }, 'Fresh'));
  const remaining = Number(/^verdano_connections (\d+)$/m.exec(await metrics(cluster.server(2)))[1]);
  assert.ok(remaining > 0);
  assert.ok(fresh.playerId);
  await closed;  // closed by the server once the drain is over
});

test('SIGKILL of one process under load: its clients reconnect through haproxy, every save applied once', async () => {
  // The drain above left one process; start the first again so both serve,
  for (let i = 0; i < 100; i++) {
    try { process.kill(cluster.pid(1), 0); } catch { break; }
    await h.sleep(100);
  }
  // On its old port, so haproxy's first server is it again.
  const args = fs.readFileSync(path.join(cluster.dir, 'server-1.args'), 'utf8').split('\n').slice(1, -1);
  const port = new URL(cluster.server(1).url).port;
  args[args.indexOf('--port') + 1] = port;
  const { spawn } = require('node:child_process');
  const restarted = spawn(args[0], args.slice(1), { stdio: 'ignore' });
  fs.writeFileSync(path.join(cluster.dir, 'server-3.pid'), String(restarted.pid));
  let up = false;
  for (let i = 0; i < 50 && !up; i++) {
    await h.sleep(100);
    up = await fetch(`${cluster.server(1).url}/health`).then((r) => r.ok, () => false);
  }
  assert.ok(up, 'the first process is up again');
  // Its test clock starts again at the start: bring it to the other's, which
  // the job test moved, or a game opened on one is out of date on the other.
  const clock = keep(await named(cluster.server(1), 'Clock'));
  await clock.send({ action: 'testAdvanceClock', seconds: 24 * 3600 + 1 });
  await h.sleep(1500);
  // Only the players of this test stay connected, so the busier process is theirs.
  for (const d of opened.splice(0)) d.close();
  await h.sleep(300);
  const resent = await playThroughFault('Kill', async () => {
    // Kill the process that serves more of the players.
    const open = async (url) => Number(/^verdano_connections (\d+)$/m.exec(await metrics({ url }))[1]);
    const busier = (await open(cluster.server(1).url)) >= (await open(cluster.server(2).url))
      ? restarted.pid : cluster.pid(2);
    process.kill(busier, 'SIGKILL');
  });
  assert.ok(resent > 0, 'some request met the kill');
});
