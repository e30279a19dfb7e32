#!/usr/bin/env python3
"""English list: SCOWL's word lists (no names, abbreviations or contractions), size 80 and below."""
import re
import sys

import wordlist_common as wl

SCOWL = "/usr/share/dict/scowl"
SPELLINGS = ("english", "american", "british", "canadian")
SIZES = (10, 20, 35, 40, 50, 55, 60, 70, 80)
VOWELS = set("aeiouy")


def scowl_words():
    words = set()
    for spelling in SPELLINGS:
        for size in SIZES:
            try:
                # SCOWL files are Latin-1 in older releases, UTF-8 in newer ones.
                with open(f"{SCOWL}/{spelling}-words.{size}", encoding="utf-8", errors="replace") as f:
                    words.update(line.rstrip("\n") for line in f)
            except FileNotFoundError:
                continue
    return words


def plurals(word):
    if word.endswith(("s", "x", "z", "ch", "sh")):
        return {word + "es"}
    if word.endswith("y") and word[-2:-1] not in set("aeiou"):
        return {word[:-1] + "ies"}
    return {word + "s"}


def name_plurals(names, words):
    """The plurals of the dropped names (einsteins, alaskas, jameses) that are
    not also the plural of a word that stays (jesses of jess, billies of billy)."""
    kept_plurals = set().union(*(plurals(w) for w in words))
    return set().union(*(plurals(n) for n in names)) - kept_plurals


def main(out_dir):
    plain = re.compile(r"^[a-z]+$")
    allowed_vowelless = set(wl.curated("en_vowelless.txt"))
    words = {w for w in scowl_words() if plain.match(w)}
    # Without a vowel a "word" is mostly a unit or an initialism (kb, ms, ln).
    words = {w for w in words if set(w) & VOWELS or w in allowed_vowelless}
    words = wl.apply_curated(words, "en")
    words -= name_plurals(set(wl.curated("en_drop.txt")), words)
    final = wl.write_list(words, "en", out_dir)
    print(f"en: {len(final)}")


if __name__ == "__main__":
    main(sys.argv[1])
