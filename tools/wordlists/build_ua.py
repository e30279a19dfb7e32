#!/usr/bin/env python3
"""Ukrainian list: common nouns of hunspell-uk, nominative singular plus plural-only nouns.

uk_UA.dic has no part-of-speech tags, but its affix flags have: each flag's rules
produce the endings of one kind of declension or conjugation. A lower-case
headword is a noun when it carries a noun flag and no verb, adjective or
pronoun flag. Indeclinable nouns carry no flags; an unflagged word is kept
when OpenCorpora knows the same word as a Russian noun (see unflagged_noun).
"""
import re
import sys

import wordlist_common as wl

DIC = "/usr/share/hunspell/uk_UA.dic"

# Flags whose rules decline nouns (by the endings they add).
NOUN_FLAGS = set("1%$Q:A;<Shx3d`m0pwTD4(\"-rn8vsuoK2b6gIW@!.V[F*O&fB9aiz\\U>")
# Flags of verbs (X Y y t N P L J Z k ] = M ^ ? 7 ) ' ), adjectives (j + {) and
# adjectival declension (E e _: substantivised adjectives such as диспетчерська),
# pronouns (q). R (possessives, pronouns, numerals, but also the young-animal
# nouns лисеня, порося) counts as neither: such nouns carry a noun flag beside it.
OTHER_FLAGS = set("XYytNPLJZk]=M^?7)'j+{Ee_q")

APOSTROPHES = str.maketrans({"\u2019": "'", "\u02bc": "'"})


def headwords():
    with open(DIC, encoding="utf-8") as f:
        next(f)  # the entry count
        for line in f:
            word, _, flags = line.rstrip("\n").partition("/")
            yield word.translate(APOSTROPHES), flags


def _collapse(word):
    # Ukrainian drops the double consonants of many loans (асорті ~ ассорти).
    return re.sub(r"(.)\1+", r"\1", word)


def skeleton_ua(word):
    """A spelling key shared with Russian loanwords (кафе, таксі ~ такси, журі ~ жюри)."""
    table = str.maketrans({"і": "и", "ї": "и", "є": "е", "ґ": "г", "ю": "у", "'": None})
    return _collapse(word.translate(table))


def skeleton_ru(word):
    table = str.maketrans({"ы": "и", "ё": "е", "э": "е", "ю": "у", "ь": None, "ъ": None})
    return _collapse(word.translate(table))


def russian_nouns(dump):
    """Spelling keys of Russian common nouns: (indeclinable ones, all)."""
    fixed, common = set(), set()
    with open(dump, encoding="utf-8") as f:
        for line in f:
            word, tag = line.rstrip("\n").split("\t")
            grammemes = set(tag.replace(" ", ",").split(","))
            if grammemes & {"Name", "Surn", "Patr", "Geox", "Orgn", "Abbr", "Trad"}:
                continue
            common.add(skeleton_ru(word))
            if "Fixd" in grammemes:
                fixed.add(skeleton_ru(word))
    return fixed, common


def unflagged_noun(word, fixed, common):
    """An unflagged headword is kept when Russian has it as a noun: an
    indeclinable loan ending in a vowel (кафе), or a compound in -ов that
    hunspell-uk leaves undeclined (богослов, риболов, швартов)."""
    if word[-1] in "аеєиіїоуюя":
        return skeleton_ua(word) in fixed
    return word.endswith("ов") and len(word) >= 4 and skeleton_ua(word) in common


def main(out_dir, opencorpora_nouns):
    fixed, common = russian_nouns(opencorpora_nouns)
    surname_like = ("енко",)
    words = set()
    for word, flags in headwords():
        if word != word.lower() or "-" in word:
            continue
        flag_set = set(flags)
        if flag_set:
            if not flag_set & NOUN_FLAGS or flag_set & OTHER_FLAGS:
                continue
        elif not unflagged_noun(word, fixed, common):
            continue
        # Lower-case -енко entries are surnames that slipped in (Шевченко-type).
        if word.endswith(surname_like) and len(word) > 5:
            continue
        words.add(word)
    final = wl.write_list(wl.apply_curated(words, "ua"), "ua", out_dir)
    print(f"ua: {len(final)}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
