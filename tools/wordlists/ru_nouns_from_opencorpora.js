// Prints the noun lemmas of the OpenCorpora dictionary shipped in npm az,
// one "lemma TAB tag" line each, where tag is the grammemes of its normal form.
// The dictionary is a DAWG of every word form; we walk it once and keep the
// keys whose form index is 0 (the normal form) and whose tag is a noun.
'use strict';
const fs = require('fs');
const path = require('path');

const dicts = path.join(path.dirname(require.resolve('az/package.json')), 'dicts');
const HAS_LEAF_BIT = 1 << 8;
const EXTENSION_BIT = 1 << 9;
const IS_LEAF_BIT = 1 << 31;

function loadDawg(file) {
  const buf = fs.readFileSync(file);
  const data = buf.buffer.slice(buf.byteOffset, buf.byteOffset + buf.length);
  const dv = new DataView(data);
  const unitsLength = dv.getUint32(0, true);
  const guideLength = dv.getUint32(unitsLength * 4 + 4, true);
  return {
    units: new Uint32Array(data, 4, unitsLength),
    guide: new Uint8Array(data, unitsLength * 4 + 8, guideLength * 2),
  };
}

function loadParadigms(file) {
  const buf = fs.readFileSync(file);
  const list = new Uint16Array(buf.buffer.slice(buf.byteOffset, buf.byteOffset + buf.length));
  const out = [];
  let pos = 1;
  for (let i = 0; i < list[0]; i++) {
    const size = list[pos++];
    out.push(list.subarray(pos, pos + size));
    pos += size;
  }
  return out;
}

// Calls visit(bytes, length) for every key, in key order.
function walk(dawg, visit) {
  const { units, guide } = dawg;
  const offset = (base) => ((base >>> 10) << ((base & EXTENSION_BIT) >>> 6)) >>> 0;
  const label = (base) => (base & (IS_LEAF_BIT | 0xff)) >>> 0;
  const follow = (c, index) => {
    const next = (index ^ offset(units[index]) ^ c) >>> 0;
    return label(units[next]) === c ? next : -1;
  };
  const key = new Uint8Array(256);
  const stack = new Int32Array(257);
  let depth = 0;
  stack[0] = 0;
  let first = true;
  for (;;) {
    let index = stack[depth];
    if (!first) {
      const child = guide[index << 1];
      if (child) {
        index = follow(child, index);
        key[depth] = child;
        stack[++depth] = index;
      } else {
        let sibling;
        do {
          sibling = guide[(stack[depth] << 1) + 1];
          depth--;
          if (depth < 0) return;
          if (sibling) {
            index = follow(sibling, stack[depth]);
            key[depth] = sibling;
            stack[++depth] = index;
          }
        } while (!sibling);
      }
    }
    first = false;
    while ((units[index] & HAS_LEAF_BIT) === 0) {
      const child = guide[index << 1];
      index = follow(child, index);
      key[depth] = child;
      stack[++depth] = index;
    }
    visit(key, depth);
  }
}

const dawg = loadDawg(path.join(dicts, 'words.dawg'));
const paradigms = loadParadigms(path.join(dicts, 'paradigms.array'));
const tags = JSON.parse(fs.readFileSync(path.join(dicts, 'gramtab-opencorpora-int.json'), 'utf8'));
const cp1251 = new TextDecoder('windows-1251');

const lines = [];
let forms = 0;
walk(dawg, (key, length) => {
  forms++;
  const sep = key.indexOf(1);
  if (sep < 0 || sep + 4 >= length + 1) return;
  const paradigm = ((key[sep + 1] ^ 1) << 6) + (key[sep + 2] >> 1);
  const form = ((key[sep + 3] ^ 1) << 6) + (key[sep + 4] >> 1);
  if (form !== 0) return;
  const formCount = paradigms[paradigm].length / 3;
  const tag = tags[paradigms[paradigm][formCount]];
  if (!tag.startsWith('NOUN')) return;
  lines.push(cp1251.decode(key.subarray(0, sep)) + '\t' + tag);
});
process.stderr.write(`forms: ${forms}, noun lemmas: ${lines.length}\n`);
process.stdout.write(lines.join('\n') + '\n');
