#!/usr/bin/env python3
"""Writes the meanings and marks the game server shows into assets/meanings.

From the reference word data (SOURCE_DIR), mended:
- English: WordNet looks words up without case, so a proper noun's sense
  could stand for a common word ("does": an agency, "barber": a composer).
  The sense shown is the common word's own (its synset lists it in lower
  case), or none when WordNet has only the proper noun.
- Long English definitions are cut at a word, not inside one, before the "…".
- Russian marks: "geo" and "proper" come from OpenCorpora's names and places;
  a word of the Russian list is a common noun and carries neither (бык,
  восток, роза, жук). Its "plural" mark stays.
Usage: tools/meanings/build.py [SOURCE_DIR] [OUT_DIR] [WORDLISTS_DIR]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WORDNET = "/usr/share/wordnet"
MAX_CHARS = 160
POS_FILES = {"n.": "noun", "v.": "verb", "adj.": "adj", "adv.": "adv"}
FORM_PREFIX = "form of "
# WordNet's lexicographer files of people, places and groups (noun.person,
# noun.location, noun.group).
NAME_FILES = {18, 15, 14}
# WordNet's suffix rules for nouns, verbs and adjectives.
DETACHMENTS = [("s", ""), ("ses", "s"), ("xes", "x"), ("zes", "z"), ("ches", "ch"), ("shes", "sh"),
               ("men", "man"), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"), ("ed", ""),
               ("ing", "e"), ("ing", ""), ("er", ""), ("est", ""), ("er", "e"), ("est", "e")]


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\r\n") for line in f if line.strip()]


class WordNet:
    """Senses by lemma and part of speech, in WordNet's order (most used first)."""

    def __init__(self, root):
        self.index = {}    # (pos, lemma) -> [offset]
        self.synsets = {}  # (pos, offset) -> (words, definition)
        for pos, name in POS_FILES.items():
            with open(os.path.join(root, "index." + name), encoding="utf-8") as f:
                for line in f:
                    if line.startswith(" "):
                        continue
                    fields = line.split()
                    lemma, pointers = fields[0], int(fields[3])
                    senses = int(fields[2])
                    self.index[(pos, lemma)] = fields[4 + pointers + 2:4 + pointers + 2 + senses]
            with open(os.path.join(root, "data." + name), encoding="utf-8") as f:
                for line in f:
                    if line.startswith(" "):
                        continue
                    head, _, gloss = line.rstrip("\n").partition(" | ")
                    fields = head.split()
                    count = int(fields[3], 16)
                    words = [fields[4 + 2 * k] for k in range(count)]
                    # WordNet marks adjective positions as word(a), word(p).
                    words = [w.split("(")[0] for w in words]
                    definition = gloss.split('; "')[0].strip()
                    self.synsets[(pos, fields[0])] = (words, definition, int(fields[1]))

        self.exceptions = {}  # inflected form -> base forms
        for name in ("noun", "verb", "adj", "adv"):
            with open(os.path.join(root, name + ".exc"), encoding="utf-8") as f:
                for line in f:
                    form, *bases = line.split()
                    self.exceptions.setdefault(form, []).extend(bases)

    def bases(self, word):
        """Base forms an inflected word may come from (WordNet's own rules)."""
        found = list(self.exceptions.get(word, []))
        for suffix, ending in DETACHMENTS:
            if word.endswith(suffix) and len(word) > len(suffix):
                found.append(word[:len(word) - len(suffix)] + ending)
        return [b for b in dict.fromkeys(found) if b != word]

    def senses(self, pos, lemma):
        for offset in self.index.get((pos, lemma.lower()), []):
            yield self.synsets[(pos, offset)][:2]

    def lexicographer_file(self, pos, lemma, definition):
        for offset in self.index.get((pos, lemma.lower()), []):
            if self.synsets[(pos, offset)][1] == definition:
                return self.synsets[(pos, offset)][2]
        return None

    def common_sense(self, first_pos, lemma):
        """The definition of the first sense that has lemma in lower case,
        trying first_pos and then the other parts of speech."""
        for pos in [first_pos] + [p for p in POS_FILES if p != first_pos]:
            for words, definition in self.senses(pos, lemma):
                if lemma in words:
                    return pos, definition
        return None


def cut(text):
    if len(text) <= MAX_CHARS:
        return text
    head = text[:MAX_CHARS]
    if text[MAX_CHARS] != " " and " " in head:
        head = head[:head.rfind(" ")]
    return head.rstrip(" ,;:(-") + "…"


def mend_english(lines, wordnet):
    out, changed, dropped, recut = [], 0, 0, 0
    for line in lines:
        cols = line.split("\t")
        word, text = cols[0], cols[1]
        marks = cols[2] if len(cols) > 2 else ""
        prefix, lemma = "", word
        if text.startswith(FORM_PREFIX):
            lemma, _, rest = text[len(FORM_PREFIX):].partition(": ")
            prefix, text = FORM_PREFIX + lemma + ": ", rest
        pos, _, shown = text.partition(" ")
        truncated = shown.endswith("…")
        shown_start = shown[:-1] if truncated else shown
        if pos not in POS_FILES:
            out.append(line)
            continue
        chosen = next(((w, d) for w, d in wordnet.senses(pos, lemma) if d.startswith(shown_start)), None)
        full = prefix + text
        if chosen is not None:
            words, definition = chosen
            if lemma not in words:
                common = wordnet.common_sense(pos, lemma)
                if common is None:
                    # an inflected form that WordNet knows only as a name
                    # (acts, aides): the meaning of its base
                    for base in wordnet.bases(word):
                        common = wordnet.common_sense(pos, base)
                        if common is not None:
                            prefix = FORM_PREFIX + base + ": "
                            break
                if common is None:
                    # Only a person's, a place's or an organisation's sense is
                    # wrong for the word; a genus (allium, abutilon) is its own.
                    if wordnet.lexicographer_file(pos, lemma, definition) not in NAME_FILES:
                        out.append("\t".join([word, cut(full), marks]))
                        continue
                    dropped += 1
                    continue
                changed += 1
                pos, definition = common
            full = prefix + pos + " " + definition
        if chosen is None and truncated:
            # the whole definition is not at hand: cut the shown part at a word
            head = (prefix + text)[:-1]
            mended = head[:head.rfind(" ")].rstrip(" ,;:(-") + "…" if " " in head else prefix + text
        else:
            mended = cut(full)
        if truncated and mended != prefix + text:
            recut += 1
        out.append("\t".join([word, mended, marks]))
    print(f"en: {changed} common senses instead of proper nouns, {dropped} proper-only meanings left out, "
          f"{recut} cut at a word")
    return out


def mend_russian_marks(lines, russian_words):
    out = []
    for line in lines:
        word, marks = line.split("\t")[:2]
        kept = [m for m in marks.split(",") if word not in russian_words or m not in ("geo", "proper")]
        if kept:
            out.append(word + "\t" + ",".join(kept))
    return out


def write(out_dir, name, lines):
    with open(os.path.join(out_dir, name), "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(line + "\n" for line in lines))


def main(src, out_dir, lists_dir):
    os.makedirs(out_dir, exist_ok=True)
    wordnet = WordNet(WORDNET)
    write(out_dir, "en_meanings.tsv", mend_english(read_lines(os.path.join(src, "en_meanings.tsv")), wordnet))
    russian = set(read_lines(os.path.join(lists_dir, "ru")))
    write(out_dir, "ru_marks.tsv", mend_russian_marks(read_lines(os.path.join(src, "ru_marks.tsv")), russian))
    for name in ("ua_meanings.tsv", "ru_meanings.tsv", "ua_marks.tsv"):
        write(out_dir, name, read_lines(os.path.join(src, name)))
    print(f"meanings written to {out_dir}")


if __name__ == "__main__":
    top = os.path.join(HERE, "..", "..")
    main(sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data/words",
         sys.argv[2] if len(sys.argv) > 2 else os.path.join(top, "assets", "meanings"),
         sys.argv[3] if len(sys.argv) > 3 else os.path.join(top, "assets", "WordLists"))
