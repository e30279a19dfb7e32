// Plays a pool of whole two-player games with the replay tool for the request
// mix (mix-load.js): seeds 1..SEEDS of both rule variants, English. Writes the
// pool (rulesType, ended, turns: [{seat, form}]) as one JSON array, and the
// word list that knows every word the games form (WORDS_DIR/en).
//   node make-pool.js REPLAY_BINARY SEEDS POOL_JSON WORDS_DIR
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const [replay, seeds, poolFile, wordsDir] = process.argv.slice(2);
if (!replay || !(Number(seeds) > 0) || !poolFile || !wordsDir) {
  console.error('usage: node make-pool.js REPLAY_BINARY SEEDS POOL_JSON WORDS_DIR');
  process.exit(2);
}
const pool = [];
const words = new Set();
for (let seed = 1; seed <= Number(seeds); seed++) {
  for (const rules of ['fewWords', 'oneLine']) {
    const g = JSON.parse(execFileSync(replay, ['--rules', rules, '--seed', String(seed)], { encoding: 'utf8' }));
    // A game needs its opening, the guest's reply and the host's next turn
    // at least, or a connection would only ever open games.
    if (g.turns.length < 3 || g.turns[0].seat !== 1) throw new Error(`${rules} seed ${seed}: not a whole game`);
    g.words.forEach((w) => words.add(w));
    pool.push({ rulesType: g.rulesType, ended: g.ended, seed, turns: g.turns });
  }
}
fs.writeFileSync(poolFile, JSON.stringify(pool));
fs.mkdirSync(wordsDir, { recursive: true });
fs.writeFileSync(path.join(wordsDir, 'en'), [...words].sort().join('\n') + '\n');
