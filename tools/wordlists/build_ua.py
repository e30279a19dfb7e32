#!/usr/bin/env python3
"""Ukrainian list: common nouns of hunspell-uk, nominative singular plus plural-only nouns.

uk_UA.dic has no part-of-speech tags, but its affix flags have: each flag's rules
produce the endings of one kind of declension or conjugation. A lower-case
headword is a noun when it carries a noun flag (and is not an adjective's
headword), or the flag of a noun declined like an adjective. Indeclinable nouns carry no flags; an unflagged word is kept
when OpenCorpora knows the same word as a Russian noun (see unflagged_noun).
"""
import re
import sys

import wordlist_common as wl

DIC = "/usr/share/hunspell/uk_UA.dic"

# Flags whose rules decline nouns (by the endings they add).
NOUN_FLAGS = set("1%$Q:A;<Shx3d`m0pwTD4(\"-rn8vsuoK2b6gIW@!.V[F*O&fB9aiz\\U>")
# Verb (X Y y t N P L J Z k ...), pronoun (q) and adjectival-declension (E e)
# flags carry no noun flag beside them, with four exceptions (ванна, гірка,
# білі, суперефективний) that is_noun settles.
# j is the flag of an adjective's headword; a noun flag beside it is the
# adjective's own (суперефективний/1j+), not a noun's.
ADJECTIVE_FLAG = "j"
# _ gives adjectival declension to a noun (шампанське, набережна, диспетчерська:
# E_, or E_e with a feminine); beside j or + the word is an adjective first
# (багатий, безробітний) and goes.
SUBSTANTIVE_FLAG = "_"
ADJECTIVE_FIRST = set("j+")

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
    table = str.maketrans({"і": "и", "ї": "и", "є": "е", "ґ": "г", "ю": "у", "'": None, "ь": None})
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


VOWELS = "аеєиіїоуюя"


def _noun_stems(word):
    """Stems a consonant-final noun may decline from: itself, with a suffix
    consonant (четвер: четверг-а), without a soft sign, with і turned to о or е
    (якір: якор-я), without a fleeting vowel (горщок: горщк-а)."""
    stems = {word} | {word + c for c in "гкх"}
    if word[-1] in "ьй":
        stems.add(word[:-1])
    m = re.fullmatch(r"(.*)і([^аеєиіїоуюя]+)ь?", word)
    if m:
        stems |= {m[1] + "о" + m[2], m[1] + "е" + m[2]}
    m = re.fullmatch(r"(.*[^аеєиіїоуюя])[оеє]([^аеєиіїоуюя])ь?", word)
    if m:
        stems.add(m[1] + m[2])
    return stems


def irregular_noun(word, unflagged):
    """hunspell-uk writes out the forms of irregular nouns as unflagged
    headwords (друг, друга, другові, другом, друзі; позов, позову, позовом,
    позовів). A consonant-final unflagged word is such a noun when the noun
    instrumental (-ом, -ем) of its stem is a headword too, with a masculine
    dative (-ові, -еві) or a genitive plural (-ів, -ей): adjectives and
    pronouns have -ому, -им, -их instead."""
    if word[-1] in VOWELS or len(word) < 3:
        return False
    return any(any(s + e in unflagged for e in ("ом", "ем", "єм"))
               and any(s + e in unflagged for e in ("ові", "еві", "єві", "ів", "їв", "ей"))
               for s in _noun_stems(word))


# Word-forming first parts of compounds with an indeclinable noun (відеокафе,
# кіножурі, електроавто, суперледі, підменю).
COMPOUND_PREFIXES = (
    "авіа авто агро аеро анти арт аудіо бліц бізнес вело відео геліо гідрометео гіпер "
    "варіо еко екскурс експрес електро етно євро зоо інтер інформ кіло кіно контр літ мега медіа "
    "метео мікро мілі мото мотор муз мульти нано нац недо пневмо під піко політ прес "
    "прод радіо ретро скетч слайд соц спец стат супер теле термо тех ток тур турбо "
    "фаєр флеш фото фронт фіто").split()


def indeclinable_compounds(unflagged, indeclinable):
    """Unflagged words made of a prefix and a kept indeclinable noun of three
    letters or more (not прод + ми, під + і)."""
    found = set()
    for word in unflagged:
        if word[-1] not in VOWELS:
            continue
        for prefix in COMPOUND_PREFIXES:
            rest = word[len(prefix):]
            if word.startswith(prefix) and len(rest) >= 3 and rest in indeclinable:
                found.add(word)
                break
    return found


def is_noun(flag_set, word):
    # R alone declines pronouns, numerals, possessives (ковалів) and the nouns
    # of young beings in -я, -ча (дівча, блазеня, щупля).
    if flag_set == {"R"}:
        return word.endswith(("я", "ча"))
    if SUBSTANTIVE_FLAG in flag_set:
        return not flag_set & ADJECTIVE_FIRST
    if ADJECTIVE_FLAG in flag_set:
        return False
    # A noun flag wins over others: ванна/%;E_ (a bath, and the adjective's
    # feminine), гірка/%<E (a hill).
    return bool(flag_set & NOUN_FLAGS)


def main(out_dir, opencorpora_nouns):
    fixed, common = russian_nouns(opencorpora_nouns)
    surname_like = ("енко",)
    words = set()
    entries = [(w, f) for w, f in headwords() if w == w.lower() and "-" not in w]
    unflagged = {w for w, f in entries if not f}
    for word, flags in entries:
        flag_set = set(flags)
        if flag_set:
            if not is_noun(flag_set, word):
                continue
        elif not (unflagged_noun(word, fixed, common) or irregular_noun(word, unflagged)):
            continue
        # Lower-case -енко entries are surnames that slipped in (Шевченко-type).
        if word.endswith(surname_like) and len(word) > 5:
            continue
        words.add(word)
    words |= indeclinable_compounds(unflagged, {w for w in words if w in unflagged})
    final = wl.write_list(wl.apply_curated(words, "ua"), "ua", out_dir)
    print(f"ua: {len(final)}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
