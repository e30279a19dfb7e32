// The game protocol end to end: the reference socket.io-client on loopback
// against the real verdano-server, on SQLite or (with VERDANO_PG_CONNINFO)
// PostgreSQL. The server clock is a test clock moved by the test.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { h, replay, startGameServer, devices, play, Device, START } = require('./peers.js');

const fewWords = () => replay('fewWords', 3);
const oneLine = () => replay('oneLine', 5);
const all = () => [fewWords(), oneLine(), replay('fewWords', 21)];

async function withServer(fn, options) {
  const server = await startGameServer(all(), options);
  const opened = [];
  try {
    await fn(server, async (...names) => {
      const d = await devices(server, ...names);
      opened.push(...d);
      return d;
    });
  } finally {
    for (const d of opened) d.close();
    await server.stop();
  }
}

for (const [variant, game] of [['fewWords', fewWords], ['oneLine', oneLine]]) {
  test(`a whole ${variant} game, then statistics and ratings`, async () => withServer(async (server, make) => {
    const g = game();
    const [ann, bob] = await make('Ann', 'Bob');
    assert.equal((await ann.send({ action: 'joinOrLoadGame', gameRulesType: g.rulesType })).joined, 'no');
    const { id, answers } = await play(g, ann, bob, g.turns.length);
    assert.equal(answers[0].game, 'new');
    assert.equal(answers[0].invite_code, 0);
    assert.equal(answers.at(-1).game, 'end');
    for (let i = 1; i < answers.length - 1; i++) assert.equal(answers[i].currentTurn, i + 1);
    const final = await bob.send({ action: 'loadGame', gameId: id });
    const s1 = final.player1_scores, s2 = final.player2_scores;
    assert.equal(final.winner, s1 === s2 ? 3 : s1 > s2 ? 1 : 2);
    assert.ok(final.ended >= START);
    const poll = await bob.send({ action: 'checkForChangedTurn', gameId: id });
    assert.equal(poll.currentTurn, g.turns.length);
    const line = await ann.send({ action: 'getTimeLine', gameId: id });
    assert.equal(line.logs.length, g.turns.length);

    const winner = s1 > s2 ? ann : bob, loser = s1 > s2 ? bob : ann;
    const ws = await ann.send({ action: 'getPlayerStats', playerId: winner.playerId });
    const ls = await ann.send({ action: 'getPlayerStats', playerId: loser.playerId });
    if (s1 !== s2) {
      assert.equal(ws.wins, 1);
      assert.equal(ls.losts, 1);
      assert.ok(ws.rating_points > ls.rating_points);
    }
    // Ratings are computed on the schedule: move the server clock past it.
    await ann.send({ action: 'testAdvanceClock', seconds: 700 });
    const menu = await ann.send({ action: 'loadInfo' });
    assert.equal(menu.ratingsFormula, 'PP+(PP/5*(WP/LP))');
    const rows = Object.values(menu.ratings.all_new);
    assert.equal(rows.length, 2);
    assert.equal(rows[0].user_id, s1 === s2 ? rows[0].user_id : winner.playerId);
    assert.ok(rows.some((r) => r.me !== undefined && r.user_id === ann.playerId));
    assert.equal(menu.games[0].history_read, 0);
    await ann.send({ action: 'readAllHistoryItems' });
    assert.equal((await ann.send({ action: 'loadInfo', ratingsLoaded: 'true' })).games[0].history_read, 1);
  }));
}

test('friend game: a wrong code, the right code once', async () => withServer(async (server, make) => {
  const g = fewWords();
  const [ann, bob, cid] = await make('Ann', 'Bob', 'Cid');
  const wait = await ann.send({ action: 'joinOrLoadGame', hostFriendsGame: 'true', gameRulesType: g.rulesType });
  assert.equal(wait.host_friend_game, 'true');
  const first = await ann.save({ ...g.turns[0].form, hostFriend: 'true' }, 0);
  assert.ok(first.invite_code >= 100000000);
  assert.ok((await bob.send({ action: 'joinFriendsGame', code: first.invite_code + 1 })).wrongCode);
  assert.ok((await bob.send({ action: 'joinFriendsGame', code: first.invite_code, language: 'ua' })).wrongCode);
  const joined = await bob.send({ action: 'joinFriendsGame', code: first.invite_code });
  assert.equal(joined.game_id, first.game_id);
  assert.equal(joined.youArePlayer, 2);
  assert.ok((await cid.send({ action: 'joinFriendsGame', code: first.invite_code })).wrongCode);
  const second = await bob.save(g.turns[1].form, first.game_id);
  assert.equal(second.currentTurn, 2);
}));

test('chat with unread counts', async () => withServer(async (server, make) => {
  const g = fewWords();
  const [ann, bob] = await make('Ann', 'Bob');
  const { id } = await play(g, ann, bob, 2);
  await ann.send({ action: 'sendChatMessage', gameId: id, player: 1, message: 'hi Bob' });
  await ann.send({ action: 'sendChatMessage', gameId: id, player: 1, message: 'your turn' });
  const refused = await ann.send({ action: 'sendChatMessage', gameId: id, player: 1, message: '<b>x</b>' });
  assert.equal(refused.reason, 'badMessage');
  const first = await bob.send({ action: 'getChatMessages', gameId: id, iAmPlayer: 2, lastMessageId: 0 });
  assert.equal(first.chatMessages.length, 2);
  assert.ok(first.chatMessages.every((m) => m.id > 1 && m.read === 0 && m.player === 1));
  assert.equal(first.unread, 2);
  await bob.send({ action: 'readChatMessages', gameId: id, iAmPlayer: 2 });
  const last = first.chatMessages[1].id;
  await bob.send({ action: 'sendChatMessage', gameId: id, player: 2, message: 'ok' });
  assert.equal((await bob.send({ action: 'getChatMessages', gameId: id, iAmPlayer: 2, lastMessageId: last })).chatMessages.length, 0);
  const annView = await ann.send({ action: 'getChatMessages', gameId: id, iAmPlayer: 1, lastMessageId: 1 });
  assert.deepEqual(annView.chatMessages.map((m) => m.message), ['ok']);
  assert.equal(annView.unread, 1);
  const again = await ann.send({ action: 'getChatMessages', gameId: id, iAmPlayer: 1, lastMessageId: 0 });
  assert.equal(again.chatMessages.filter((m) => m.player === 1 && m.read === 1).length, 2);
}));

test('a chat flood from two connections of one device passes only the burst', async () => withServer(async (server, make) => {
  const g = fewWords();
  const [ann, bob] = await make('Ann', 'Bob');
  const { id } = await play(g, ann, bob, 2);
  const ann2 = await new Device(server, ann.id).open();
  try {
    const flood = (tag) => Array.from({ length: 15 }, (_, i) => (
      { action: 'sendChatMessage', gameId: id, player: 1, message: `flood ${tag}${i}` }));
    const answers = (await Promise.all([ann.burst(flood('a')), ann2.burst(flood('b'))])).flat();
    assert.equal(answers.filter((a) => !a.failed).length, 10);
    assert.ok(answers.filter((a) => a.failed).every((a) => a.reason === 'tooManyMessages'));
    assert.equal((await bob.send({ action: 'sendChatMessage', gameId: id, player: 2, message: 'stop it' })).failed, undefined);
    const poll = await bob.send({ action: 'getChatMessages', gameId: id, iAmPlayer: 2, lastMessageId: 0 });
    assert.equal(poll.chatMessages.length, 11);
    await ann.send({ action: 'testAdvanceClock', seconds: 5 });
    assert.equal((await ann.send({ action: 'sendChatMessage', gameId: id, player: 1, message: 'sorry' })).failed, undefined);
  } finally { ann2.close(); }
}));

test('the first chat poll of a flooded game answers the newest messages only', async () => withServer(async (server, make) => {
  const g = fewWords();
  const [ann, bob] = await make('Ann', 'Bob');
  const { id } = await play(g, ann, bob, 2);
  const longest = '\u6f22'.repeat(500);  // 500 characters of three bytes
  let lastId = 0;
  // A slow flood, as fast as the rate lets it: 10 messages every 5 s.
  for (let i = 0; i < 120; i++) {
    if (i > 0 && i % 10 === 0) await ann.send({ action: 'testAdvanceClock', seconds: 5 });
    const a = await ann.send({ action: 'sendChatMessage', gameId: id, player: 1, message: longest });
    assert.equal(a.failed, undefined, JSON.stringify(a));
    lastId = a.id;
  }
  const first = await bob.send({ action: 'getChatMessages', gameId: id, iAmPlayer: 2, lastMessageId: 0 });
  assert.equal(first.chatMessages.length, 50);
  assert.equal(first.chatMessages.at(-1).id, lastId);
  assert.equal(first.olderLeftOut, true);
  assert.ok(Buffer.byteLength(JSON.stringify(first)) < (4 << 20) / 16);
  const next = await bob.send({ action: 'getChatMessages', gameId: id, iAmPlayer: 2, lastMessageId: lastId });
  assert.deepEqual(next.chatMessages, []);
}));

test('a timeout ends the game for the waiting player; an unjoined game is cancelled', async () => withServer(async (server, make) => {
  const g = fewWords();
  const [ann, bob, cid] = await make('Ann', 'Bob', 'Cid');
  const { id } = await play(g, ann, bob, 2);  // Ann to move
  const lonely = (await cid.save(g.turns[0].form, 0)).game_id;
  await ann.send({ action: 'testAdvanceClock', seconds: 24 * 3600 + 1 });
  const game = await bob.send({ action: 'loadGame', gameId: id });
  assert.equal(game.winner, 2);
  assert.equal(game.endReason, '#timeout#');
  const line = await bob.send({ action: 'getTimeLine', gameId: id });
  assert.equal(line.logs.at(-1).action, '#timeout#');
  assert.equal((await ann.save(g.turns[2].form, id)).reason, 'gameOver');
  const cidGame = await cid.send({ action: 'loadGame', gameId: lonely });
  assert.equal(cidGame.winner, 3);  // ended with no winner
  const cidStats = await cid.send({ action: 'getPlayerStats', playerId: cid.playerId });
  assert.equal(cidStats.wins + cidStats.losts + cidStats.draws, 0);
  const bobStats = await cid.send({ action: 'getPlayerStats', playerId: bob.playerId });
  assert.equal(bobStats.wins, 1);
}));

test('a give-up ends the game for the other player', async () => withServer(async (server, make) => {
  const g = fewWords();
  assert.ok(g.giveUp, 'the replay has a give-up');
  const [ann, bob] = await make('Ann', 'Bob');
  const { id } = await play(g, ann, bob, g.giveUp.afterTurn);
  const quitter = g.giveUp.seat === 1 ? ann : bob;
  const a = await quitter.save(g.giveUp.form, id);
  assert.equal(a.game, 'end');
  const game = await ann.send({ action: 'loadGame', gameId: id });
  assert.equal(game.winner, 3 - g.giveUp.seat);
  assert.equal(game.endReason, '#giveUp#');
}));

test('a rematch: offered by a player of the finished game, hosted, listed, accepted once', async () => withServer(async (server, make) => {
  const g = fewWords();
  const next = replay('fewWords', 21);
  const [ann, bob, cid] = await make('Ann', 'Bob', 'Cid');
  const { id } = await play(g, ann, bob, g.giveUp.afterTurn);
  assert.equal((await (g.giveUp.seat === 1 ? ann : bob).save(g.giveUp.form, id)).game, 'end');
  const stranger = await cid.send({ action: 'offerRematch', gameId: id });
  assert.equal(stranger.reason, 'notYourGame');
  const offered = await ann.send({ action: 'offerRematch', gameId: id });
  assert.equal(offered.result, 'offered', JSON.stringify(offered));
  assert.equal(offered.rematchGameId, 0);
  assert.equal(offered.host_friend_game, 'true');
  const first = await ann.save({ ...next.turns[0].form, hostFriend: 'true', rematchOf: String(id) }, 0);
  assert.equal(first.game, 'new');
  const menu = await bob.send({ action: 'loadInfo', ratingsLoaded: 'true' });
  assert.equal(menu.rematchOffers.length, 1);
  assert.equal(menu.rematchOffers[0].playerName, 'Ann');
  assert.equal(menu.rematchOffers[0].rematchGameId, first.game_id);
  assert.equal((await cid.send({ action: 'acceptRematch', gameId: id })).reason, 'noRematchOffer');
  const joined = await bob.send({ action: 'acceptRematch', gameId: id });
  assert.equal(joined.game_id, first.game_id);
  assert.equal(joined.youArePlayer, 2);
  assert.equal((await bob.send({ action: 'acceptRematch', gameId: id })).game_id, first.game_id);
  assert.equal((await bob.send({ action: 'offerRematch', gameId: id })).result, 'alreadyRematched');
  assert.equal((await ann.send({ action: 'checkForChangedTurn', gameId: first.game_id })).seatTaken, true);
}));

test('every kind of cheat is refused and the honest turn still goes through', async () => withServer(async (server, make) => {
  const g = replay('fewWords', 21);
  const [ann, bob, eve] = await make('Ann', 'Bob', 'Eve');
  const { id } = await play(g, ann, bob, g.cheats.afterTurn);
  const mover = g.cheats.seat === 1 ? ann : bob;
  const other = g.cheats.seat === 1 ? bob : ann;
  const honest = g.turns[g.cheats.afterTurn].form;
  const before = await ann.send({ action: 'loadGame', gameId: id });
  assert.ok(g.cheats.forms.length >= 4);
  for (const c of g.cheats.forms) {
    const a = await mover.save(c.form, id);
    assert.equal(a.reason, 'illegalTurn', `${c.name}: ${JSON.stringify(a)}`);
  }
  assert.equal((await other.save(honest, id)).reason, 'notYourTurn');
  assert.equal((await eve.save(honest, id)).reason, 'notYourGame');
  const unchanged = await ann.send({ action: 'loadGame', gameId: id });
  assert.deepEqual(unchanged, before);
  const ok = await mover.save(honest, id);
  assert.equal(ok.currentTurn, g.cheats.afterTurn + 1);
  assert.deepEqual(await mover.save(honest, id), ok);  // a repeat: same answer, applied once
  assert.equal((await ann.send({ action: 'getTimeLine', gameId: id })).logs.length, g.cheats.afterTurn + 1);
}));

test('malformed, oversized and wrong-typed requests leave the server up and games intact', async () => withServer(async (server, make) => {
  const g = fewWords();
  const [ann, bob] = await make('Ann', 'Bob');
  const { id } = await play(g, ann, bob, 3);
  const before = await ann.send({ action: 'loadGame', gameId: id });
  const raw = await h.connectClient(server.url);
  const bad = [];
  for (let i = 0; i < 60; i++) {
    bad.push('not json', '[1,2,3]', '"text"', '{}', '{"action":5}', JSON.stringify({ action: 'saveGame', game_id: id }),
      JSON.stringify({ action: 'saveGame', game_id: { x: 1 }, deviceUniqueIdentifier: ann.id }),
      JSON.stringify({ action: 'loadGame', gameId: [id] }), JSON.stringify({ action: 'x'.repeat(5000) }),
      JSON.stringify({ action: 'checkWords', words: 'a,'.repeat(20000) }));
  }
  // No request ids: fire them all, then wait for the answer to one good request.
  const answers = [];
  raw.on('response', (a) => answers.push(a));
  for (const text of bad) raw.emit('message', text);
  if (raw.connected) {
    const probe = await ann.send({ action: 'checkForChangedTurn', gameId: id });
    assert.equal(probe.currentTurn, 3);
  }
  assert.ok(answers.every((a) => a.failed !== undefined || a.action !== undefined));
  assert.equal(server.proc.exitCode, null);
  raw.emit('message', { action: 'loadGame', nested: [[[[[[[[[[[]]]]]]]]]]] });
  raw.close();
  const after = await ann.send({ action: 'loadGame', gameId: id });
  assert.deepEqual(after, before);
  const next = await (g.turns[3].seat === 1 ? ann : bob).save(g.turns[3].form, id);
  assert.equal(next.currentTurn, 4);
}));

test('SIGKILL while saving: every answered save is there after the restart', async () => {
  const games = [replay('fewWords', 3), replay('oneLine', 5), replay('fewWords', 21)];
  let server = await startGameServer(games);
  const database = server.database;
  const pairs = [];
  for (let p = 0; p < games.length; p++) pairs.push(await devices(server, `A${p}`, `B${p}`));
  const answered = games.map(() => 0);
  const ids = games.map(() => 0);
  const runners = games.map(async (g, p) => {
    const [host, guest] = pairs[p];
    try {
      for (let i = 0; i < g.turns.length; i++) {
        const t = g.turns[i];
        const a = await (t.seat === 1 ? host : guest).save(t.form, ids[p]);
        if (a.failed) throw new Error(JSON.stringify(a));
        answered[p] = i + 1;
        if (i === 0) {
          ids[p] = a.game_id;
          await guest.send({ action: 'joinOrLoadGame', gameRulesType: g.rulesType });
        }
      }
    } catch (e) { /* the kill cuts the connection */ }
  });
  await h.sleep(300);
  server.proc.kill('SIGKILL');
  await server.exited;
  await Promise.all(runners);
  for (const pair of pairs) for (const d of pair) d.close();
  assert.ok(answered.some((n) => n > 1), `saves answered before the kill: ${answered}`);

  server = await startGameServer(games, { database });
  try {
    for (let p = 0; p < games.length; p++) {
      if (answered[p] === 0) continue;
      const host = await new Device(server, pairs[p][0].id).open();
      const game = await host.send({ action: 'loadGame', gameId: ids[p] });
      host.close();
      assert.ok(game.currentTurn >= answered[p], `game ${p}: turn ${game.currentTurn} < answered ${answered[p]}`);
      assert.equal(game.board_tiles.length, 225);
    }
  } finally {
    await server.stop();
  }
});

test('two server processes on one database end a lapsed game once', async () => {
  const g = fewWords();
  const first = await startGameServer(all());
  const second = await startGameServer(all(), { database: first.database });
  const opened = [];
  try {
    const [ann, bob] = await devices(first, 'Ann', 'Bob');
    opened.push(ann, bob);
    const { id } = await play(g, ann, bob, 2);
    const other = await new Device(second, bob.id).open();
    opened.push(other);
    // Both clocks pass the deadline at once; each process runs its jobs.
    await Promise.all([
      ann.send({ action: 'testAdvanceClock', seconds: 24 * 3600 + 1 }),
      other.send({ action: 'testAdvanceClock', seconds: 24 * 3600 + 1 }),
    ]);
    const line = await other.send({ action: 'getTimeLine', gameId: id });
    assert.equal(line.logs.filter((l) => l.action === '#timeout#').length, 1);
    const stats = await ann.send({ action: 'getPlayerStats', playerId: bob.playerId });
    assert.equal(stats.wins, 1);
    assert.equal(stats.day_wins, 1);
    // Two days have closed in both processes (the turns' day and the timeout's
    // day): one glass trophy for each, not one per process.
    await Promise.all([
      ann.send({ action: 'testAdvanceClock', seconds: 24 * 3600 }),
      other.send({ action: 'testAdvanceClock', seconds: 24 * 3600 }),
    ]);
    assert.equal((await other.send({ action: 'getPlayerStats', playerId: bob.playerId })).glass_cups, 2);
  } finally {
    for (const d of opened) d.close();
    await second.stop();
    await first.stop();
  }
});

// On PostgreSQL the server opens its database from a URL, the form the
// operations guide shows; the address limits count the socket's peer.
function urlDatabase() {
  const pg = process.env.VERDANO_PG_CONNINFO;
  if (!pg) return undefined;
  const word = (k) => pg.match(new RegExp(`${k}=(\\S+)`))[1];
  const name = `verdano_url_${process.pid}`;
  require('node:child_process').execFileSync('psql', [pg, '-q', '-c', `CREATE DATABASE ${name}`]);
  return ['--db-backend', 'postgresql', '--db-url', `postgresql://${word('user')}@${word('host')}:${word('port')}/${name}`];
}

test('one address: a few new players and a few wrong codes, whatever the device', async () => withServer(async (server, make) => {
  const [ann, bob] = await make('Ann', 'Bob');
  const third = await new Device(server, `Cid-${Math.random()}`).open();
  try {
    const refused = await third.send({ action: 'setPlayerName', playerName: 'Cid', newPlayer: 'true' });
    assert.equal(refused.reason, 'tooManyNewPlayers');
    assert.equal(refused.retryAfter, 3600);
  } finally { third.close(); }
  for (const [device, code] of [[ann, 111111111], [ann, 222222222], [bob, 333333333]]) {
    const a = await device.send({ action: 'joinFriendsGame', code });
    assert.equal(a.wrongCode, true);
    assert.equal(a.reason, undefined, JSON.stringify(a));
  }
  // Bob has guessed once, but his address three times.
  const held = await bob.send({ action: 'joinFriendsGame', code: 444444444 });
  assert.equal(held.reason, 'tooManyWrongCodes');
  assert.equal(held.retryAfter, 600);
}, { database: urlDatabase(), extra: ['--new-players-per-address', '2', '--wrong-codes-per-address', '3'] }));
