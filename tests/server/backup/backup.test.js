// A backup taken while the server runs and saves, restored into a fresh
// database, on which a new server plays the game on through the protocol.
// SQLite: verdano-sqlite-backup (the backup API). PostgreSQL (under
// tools/pg-test/with-postgres.sh): pg_dump -Fc and pg_restore, as in
// docs/server-operations.md.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFile, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { promisify } = require('node:util');
const { replay, startGameServer, devices, play, Device, PG } = require('../protocol/peers.js');

const run = promisify(execFile);
const BACKUP_TOOL = process.env.VERDANO_SQLITE_BACKUP;

// Writes the backup of the server's database; returns the database flags of
// a fresh database restored from it.
async function backupAndRestore(server, dir) {
  const flags = server.database;
  if (!PG) {
    const copy = path.join(dir, 'copy.db');
    await run(BACKUP_TOOL, [flags[flags.indexOf('--db-path') + 1], copy]);
    // Never over an existing file: a second run into the same name is refused.
    await assert.rejects(run(BACKUP_TOOL, [flags[flags.indexOf('--db-path') + 1], copy]), /never overwritten/);
    return ['--db-path', copy];
  }
  const url = flags[flags.indexOf('--db-url') + 1];
  const dump = path.join(dir, 'verdano.dump');
  await run('pg_dump', ['--format=custom', '--file', dump, '--dbname', url]);
  const name = `verdano_restored_${process.pid}`;
  execFileSync('psql', [PG, '-q', '-c', `CREATE DATABASE ${name}`]);
  const restored = PG.replace(/dbname=\S+/, `dbname=${name}`);
  execFileSync('pg_restore', ['--no-owner', '--exit-on-error', '--single-transaction', '--dbname', restored, dump]);
  return ['--db-backend', 'postgresql', '--db-url', restored];
}

// Whatever fails, the servers and sockets go, so the run ends.
const cleanup = [];
test.after(async () => { for (const f of cleanup.reverse()) await f(); });

test(`a backup taken during a save restores into a database a new server plays on (${PG ? 'PostgreSQL' : 'SQLite'})`, async () => {
  const g = replay('fewWords', 7);
  assert.ok(g.turns.length >= 6, 'the replayed game is long enough');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'verdano-backup-'));
  const live = await startGameServer([g]);
  cleanup.push(() => live.stop());
  const [ann, bob] = await devices(live, 'Ann', 'Bob');
  cleanup.push(() => { ann.close(); bob.close(); });
  const { id } = await play(g, ann, bob, 3, { friend: true });

  // The fourth turn is saved while the backup runs: the copy holds the game
  // before it or after it, never half of it.
  const mover = (i) => (g.turns[i].seat === 1 ? ann : bob);
  const [saved, database] = await Promise.all([mover(3).save(g.turns[3].form, id), backupAndRestore(live, dir)]);
  assert.ok(!saved.failed, `turn 4 on the live server: ${JSON.stringify(saved)}`);

  const restored = await startGameServer([g], { database });
  cleanup.push(() => restored.stop());
  const annB = await new Device(restored, ann.id).open();
  const bobB = await new Device(restored, bob.id).open();
  cleanup.push(() => { annB.close(); bobB.close(); });
  const at = (await annB.send({ action: 'checkForChangedTurn', gameId: id })).currentTurn;
  assert.ok(at === 3 || at === 4, `the restored game is at turn ${at}`);
  const line = await bobB.send({ action: 'getTimeLine', gameId: id });
  assert.equal(line.logs.length, at, 'every turn of the copy is there');

  for (let i = at; i < at + 2; i++) {
    const dev = g.turns[i].seat === 1 ? annB : bobB;
    const other = dev === annB ? bobB : annB;
    const a = await dev.save(g.turns[i].form, id);
    assert.ok(!a.failed, `turn ${i + 1} on the restored server: ${JSON.stringify(a)}`);
    const poll = await other.send({ action: 'checkForChangedTurn', gameId: id });
    assert.equal(poll.currentTurn, i + 1, `the other seat's poll after turn ${i + 1}`);
  }
  const names = await annB.send({ action: 'loadInfo', ratingsLoaded: 'true' });
  assert.equal(names.playerId, ann.playerId, 'the restored server knows the device');
  fs.rmSync(dir, { recursive: true, force: true });
});
