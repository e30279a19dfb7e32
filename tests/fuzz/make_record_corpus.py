#!/usr/bin/env python3
"""Writes the fixed corpus of game-record encodings in corpus/record/.

The writer below follows docs/save-file.md on its own, apart from the C++
encoder, so the committed files also pin the byte layout: the codec tests
decode them and expect the encoder to give back the same bytes.
Run from anywhere: python3 tests/fuzz/make_record_corpus.py
"""
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "record"


def i32(v):
    return struct.pack("<i", v)


def u32(v):
    return struct.pack("<I", v)


def text(s):
    b = s.encode("utf-8")
    return u32(len(b)) + b


def text_list(items):
    return u32(len(items)) + b"".join(text(s) for s in items)


def int_map(pairs, value):
    return u32(len(pairs)) + b"".join(i32(k) + value(v) for k, v in pairs)


def opt(v, put):
    return b"\x00" if v is None else b"\x01" + put(v)


def record(r):
    g = r.get
    # Version 2 is version 1 followed by the joker cells; without them a
    # record is written as version 1.
    jokers = g("jokerCells")
    return b"".join([
        b"VDRC", struct.pack("<H", 1 if jokers is None else 2),
        i32(g("game_id", 0)), i32(g("playersCount", 0)), i32(g("youArePlayer", 0)),
        i32(g("currentTurn", 0)), i32(g("timeout", 0)),
        opt(g("boardData"), lambda m: int_map(m, text)),
        opt(g("LettersFeed"), text_list),
        opt(g("tilesOnHands"), lambda m: int_map(m, text_list)),
        i32(g("currentPlayer", 0)),
        opt(g("scores"), lambda m: int_map(m, i32)),
        opt(g("newTurnLetterIds"), text_list),
        opt(g("lastTurnWords"), text),
        opt(g("names"), lambda m: int_map(m, text)),
        opt(g("avatarsId"), lambda m: int_map(m, i32)),
        i32(g("noOpponent", 0)), i32(g("pointsToAdd", 0)), i32(g("skipCount", 0)),
        i32(g("noWordsTurnsCount", 0)), i32(g("winnerId", 0)),
        opt(g("gameEndedDate"), text),
        opt(g("hostFriendsGame"), text),
        i32(g("inviteCode", 0)),
        b"\x01" if g("justCompletedPlay", False) else b"\x00",
        opt(g("language"), text),
        opt(g("gameRulesType"), text),
        b"" if jokers is None else u32(len(jokers)) + b"".join(i32(c) for c in jokers),
    ])


def board(tiles):
    return [(i, tiles.get(i, "")) for i in range(225)]


LOCAL_GAME = {
    "playersCount": 2,
    "boardData": board({112: "К", 113: "І", 114: "Т"}),
    "LettersFeed": list("АБВГҐДЕЄЖЗИІЇЙ"),
    "tilesOnHands": [(0, ["О", "*", "Н", "Я"]), (1, ["Р", "С", "Т", "У", "Ф", "Х", "Ц"])],
    "currentPlayer": 2,
    "scores": [(0, 10), (1, 0)],
    "newTurnLetterIds": ["112h"],
    "lastTurnWords": "КІТ",
    "names": [(0, ""), (1, "")],
    "avatarsId": [(0, 6), (1, 6)],
    "pointsToAdd": 10,
    "hostFriendsGame": "false",
    "gameRulesType": "fewWords",
}

INTERNET_GAME = {
    "game_id": 4711, "playersCount": 2, "youArePlayer": 2, "currentTurn": 17,
    "timeout": 86399,
    "boardData": [(113, "Q"), (112, "I")],
    "LettersFeed": [],
    "tilesOnHands": [(1, []), (0, ["E"])],
    "currentPlayer": 1,
    "scores": [(1, -15), (0, 2147483647)],
    "newTurnLetterIds": [],
    "lastTurnWords": "#gameOver#",
    "names": [(1, "Zoë 🦊"), (0, "Anna")],
    "avatarsId": [(1, 77), (0, 0)],
    "noOpponent": 0, "pointsToAdd": 0, "skipCount": 3, "noWordsTurnsCount": 4,
    "winnerId": 1, "gameEndedDate": "23.12.2026 04:05", "hostFriendsGame": "true",
    "inviteCode": -2147483648, "justCompletedPlay": True, "language": "en",
    "gameRulesType": "oneLine",
}

# The local game with its "І" on 113 laid by a joker, in version 2.
JOKER_GAME = dict(LOCAL_GAME, jokerCells=[113])

EMPTY_COLLECTIONS = {
    "boardData": [], "LettersFeed": [], "tilesOnHands": [], "scores": [],
    "newTurnLetterIds": [], "lastTurnWords": "", "names": [], "avatarsId": [],
    "gameEndedDate": "", "hostFriendsGame": "", "language": "", "gameRulesType": "",
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    local = record(LOCAL_GAME)
    files = {
        "valid_new.bin": record({}),
        "valid_local_game.bin": local,
        "valid_internet_game.bin": record(INTERNET_GAME),
        "valid_empty_collections.bin": record(EMPTY_COLLECTIONS),
        "valid_jokers.bin": record(JOKER_GAME),
        # Broken inputs the decoder must refuse; seeds for mutation as well.
        "bad_magic.bin": b"VDRX" + local[4:],
        "future_version.bin": local[:4] + struct.pack("<H", 4) + local[6:],
        "truncated.bin": local[: len(local) // 2],
        "trailing.bin": local + b"\x00",
        "huge_count.bin": record({})[:26] + b"\x01" + u32(0xFFFFFFFF),
        "bad_utf8.bin": record({"lastTurnWords": "ab"}).replace(b"ab", b"\xc0\xaf"),
        "duplicate_key.bin": record({"scores": [(1, 5), (2, 6)]}).replace(i32(2) + i32(6), i32(1) + i32(6)),
    }
    for name, data in files.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
