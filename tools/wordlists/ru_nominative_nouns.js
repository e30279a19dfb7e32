// Reads words (one a line) and prints those that az's analyser takes, by its
// readings, for a common noun in its normal form: nominative singular
// or a plural-only noun, not a name, place, organisation, abbreviation or typo.
'use strict';
const fs = require('fs');
const Az = require('az');

const EXCLUDED = ['Name', 'Surn', 'Patr', 'Geox', 'Orgn', 'Trad', 'Abbr', 'Erro', 'Dist', 'Init'];

function isNominativeNoun(parse) {
  const tag = parse.tag;
  return tag.NOUN && tag.nomn && (tag.sing || tag.Pltm) && parse.formIdx === 0 &&
    !EXCLUDED.some((g) => tag[g]);
}

Az.Morph.init(() => {
  const words = fs.readFileSync(0, 'utf8').split('\n').filter((w) => w.length > 0);
  const out = [];
  for (const word of words) {
    const parses = Az.Morph(word);
    if (!parses.length) continue;
    // The analyser guesses unknown words by their endings; a nominative noun
    // reading close to the best one is taken (барыга reads as gent. of барыг too).
    const best = Math.max(...parses.map((p) => p.score));
    const noun = parses.some((p) => p.score >= best / 2 && isNominativeNoun(p));
    if (!noun) continue;
    out.push(word);
  }
  process.stdout.write(out.map((w) => w + '\n').join(''));
});
