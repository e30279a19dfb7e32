"""Shared steps of the word-list builds: the letter sets, curated lists, output."""
import os

# Lower-case letters of each game language (the apostrophe is a Ukrainian tile).
LETTERS = {
    "ua": set("абвгґдеєжзиіїйклмнопрстуфхцчшщьюя'"),
    "ru": set("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"),
    "en": set("abcdefghijklmnopqrstuvwxyz"),
}
MIN_LEN = 2
MAX_LEN = 15

HERE = os.path.dirname(os.path.abspath(__file__))


def curated(name):
    """Words of a curated list in this folder: one a line, '#' starts a note."""
    words = []
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for line in f:
            word = line.split("#", 1)[0].strip()
            if word:
                words.append(word)
    return words


def fits(word, language):
    return MIN_LEN <= len(word) <= MAX_LEN and set(word) <= LETTERS[language]


def write_list(words, language, out_dir):
    """Writes the playable words sorted by code point (= UTF-8 byte order), unique, LF ends."""
    final = sorted({w for w in words if fits(w, language)})
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, language), "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(w + "\n" for w in final))
    return final


def apply_curated(words, language):
    """Adds the language's add-list, then takes out its drop- and block-lists."""
    words = set(words)
    for name, add in ((f"{language}_add.txt", True), (f"{language}_drop.txt", False),
                      (f"{language}_block.txt", False)):
        if os.path.exists(os.path.join(HERE, name)):
            entries = set(curated(name))
            words = words | entries if add else words - entries
    return words
