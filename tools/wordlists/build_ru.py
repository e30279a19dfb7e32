#!/usr/bin/env python3
"""Russian list: common nouns of OpenCorpora (npm az), nominative singular plus
plural-only nouns, with the hunspell-ru nouns that OpenCorpora lacks, strict ё."""
import os
import re
import subprocess
import sys

import wordlist_common as wl

DIC = "/usr/share/hunspell/ru_RU.dic"
VOWELS = set("аеёиоуыэюя")
# hunspell-ru flags whose rules decline nouns, and those of adjectives and verbs
# (the flags were sorted by how often their entries are OpenCorpora nouns).
NOUN_FLAGS = set("KJIHFONG")
OTHER_FLAGS = set("ALSBRPMWUTDQZEYXV")
EXCLUDED = {"Name", "Surn", "Patr", "Geox", "Orgn", "Trad", "Abbr", "Erro", "Dist", "Init"}
# OpenCorpora often has a name or place twice: once tagged, once as a bare noun
# (калерия, абдулхай, винница). A noun that is also such a lemma stays only when
# hunspell-ru has it in lower case, as a common noun (роза, вера, бык, восток).
NAME_OR_PLACE = {"Name", "Surn", "Patr", "Geox"}


def opencorpora_nouns(dump):
    """(common noun lemmas, lemmas that are names or places)."""
    words, names = set(), set()
    with open(dump, encoding="utf-8") as f:
        for line in f:
            word, tag = line.rstrip("\n").split("\t")
            grammemes = set(tag.replace(" ", ",").split(","))
            if grammemes & NAME_OR_PLACE:
                names.add(word)
            if "nomn" in grammemes and ("sing" in grammemes or "Pltm" in grammemes) \
                    and not grammemes & EXCLUDED:
                words.add(word)
    return words, names


def plain_e(word):
    return word.replace("ё", "е")


def hunspell_headwords():
    """headword -> its affix flags ("" for none)."""
    heads = {}
    with open(DIC, encoding="utf-8") as f:
        next(f)
        for line in f:
            word, _, flags = line.strip().partition("/")
            heads[word] = heads.get(word, "") + flags
    return heads


def yo_safe_spellings(node_modules):
    """е-spelling -> ё-spelling from eyo-kernel's safe list (lines like стен(а|ы))."""
    path = os.path.join(node_modules, "eyo-kernel", "dictionary", "safe.txt")
    pairs = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            m = re.fullmatch(r"([^()]*)(?:\(([^()]*)\))?", line)
            if not m:
                continue
            endings = m.group(2).split("|") if m.group(2) is not None else [""]
            for ending in endings:
                yo = (m.group(1) + ending).lower()
                pairs[yo.replace("ё", "е")] = yo
    return pairs


def analyser_nouns(words, here):
    result = subprocess.run(["node", os.path.join(here, "ru_nominative_nouns.js")],
                            input="".join(w + "\n" for w in sorted(words)),
                            capture_output=True, text=True, check=True, cwd=here)
    return set(result.stdout.split())


def main(out_dir, dump):
    here = wl.HERE
    words, names = opencorpora_nouns(dump)
    all_heads = hunspell_headwords()
    lower_heads = {plain_e(h) for h in all_heads if h == h.lower()}
    words = {w for w in words if w not in names or plain_e(w) in lower_heads}
    # hunspell-ru writes abbreviations in capitals (СМИ, ОЗУ, СУБД, БИОС);
    # OpenCorpora has some of them as indeclinable nouns without the tag.
    capitals_only = {h.lower() for h in all_heads if len(h) > 1 and h == h.upper()}
    words -= capitals_only - {h for h in all_heads if h == h.lower()}
    known = {plain_e(w) for w in words}
    heads = {h: f for h, f in all_heads.items() if h == h.lower() and wl.fits(h, "ru")}
    # hunspell-ru spells ё strictly, OpenCorpora often writes е. An е-spelling
    # that hunspell-ru also lists is a word of its own (небо beside нёбо).
    yo = {h.replace("ё", "е"): h for h in heads if "ё" in h}
    yo = {e: y for e, y in yo.items() if e not in all_heads}
    yo.update(yo_safe_spellings(os.path.join(here, "node_modules")))
    # Only entries declined like nouns are asked about: unflagged ones are
    # abbreviations and indeclinables (англ, тчк, бтр), and the analyser,
    # guessing by endings, would take some adjectives and verbs for nouns.
    missing = {h for h, flags in heads.items()
               if set(flags) & NOUN_FLAGS and not set(flags) & OTHER_FLAGS
               and h not in words
               and (h.replace("ё", "е") not in known
                    # both spellings listed: two words (нёбо and небо)
                    or ("ё" in h and h.replace("ё", "е") in all_heads))}
    words |= analyser_nouns(missing, here)
    words = {yo.get(w, w) for w in words}
    # A Russian word without a vowel is an initialism (бтр, тчк, мтс).
    words = {w for w in words if set(w) & VOWELS}
    final = wl.write_list(wl.apply_curated(words, "ru"), "ru", out_dir)
    print(f"ru: {len(final)}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
