#!/usr/bin/env python3
"""Fails when a QML file other than the palette spells a colour.

Every colour of the scenes comes from the singleton Theme
(qml/platform/Theme.qml): a "#rrggbb" string, Qt.rgba(...) and its kin, or a
named colour ("white") anywhere else is reported with its file and line.

    check_colour_literals.py QML_DIR      check the tree
    check_colour_literals.py --self-test  check the checker on a table of lines
"""
import pathlib
import re
import sys

PALETTE = pathlib.PurePosixPath("platform/Theme.qml")

# The SVG colour names QML accepts as a colour string.
NAMED = """aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue blueviolet
brown burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson cyan darkblue darkcyan
darkgoldenrod darkgray darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred
darksalmon darkseagreen darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink deepskyblue
dimgray dimgrey dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro ghostwhite gold goldenrod gray
grey green greenyellow honeydew hotpink indianred indigo ivory khaki lavender lavenderblush lawngreen
lemonchiffon lightblue lightcoral lightcyan lightgoldenrodyellow lightgray lightgreen lightgrey lightpink
lightsalmon lightseagreen lightskyblue lightslategray lightslategrey lightsteelblue lightyellow lime limegreen
linen magenta maroon mediumaquamarine mediumblue mediumorchid mediumpurple mediumseagreen mediumslateblue
mediumspringgreen mediumturquoise mediumvioletred midnightblue mintcream mistyrose moccasin navajowhite navy
oldlace olive olivedrab orange orangered orchid palegoldenrod palegreen paleturquoise palevioletred papayawhip
peachpuff peru pink plum powderblue purple red rosybrown royalblue saddlebrown salmon sandybrown seagreen
seashell sienna silver skyblue slateblue slategray slategrey snow springgreen steelblue tan teal thistle tomato
transparent turquoise violet wheat white whitesmoke yellow yellowgreen""".split()

PATTERNS = [
    ("a hex colour", re.compile(r"""["']#(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{4}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})["']""")),
    ("a colour made in place", re.compile(r"\bQt\.(?:rgba|hsla|hsva|color)\s*\(")),
    ("a named colour", re.compile(r"""["'](?:%s)["']""" % "|".join(NAMED), re.IGNORECASE)),
]


def code_of(line):
    """The line without its // comment (a // inside a string stays)."""
    quote = None
    i = 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif line.startswith("//", i):
            return line[:i]
        i += 1
    return line


def findings(text):
    """(line number, what) for every colour the text spells."""
    found = []
    in_block = False
    for number, line in enumerate(text.splitlines(), 1):
        if in_block:
            end = line.find("*/")
            if end < 0:
                continue
            line = line[end + 2:]
            in_block = False
        start = line.find("/*")
        if start >= 0 and "*/" not in line[start:]:
            line = line[:start]
            in_block = True
        code = code_of(line)
        for what, pattern in PATTERNS:
            if pattern.search(code):
                found.append((number, what))
    return found


def check(root):
    root = pathlib.Path(root)
    files = sorted(p for p in root.rglob("*.qml") if pathlib.PurePosixPath(p.relative_to(root).as_posix()) != PALETTE)
    if not (root / PALETTE).exists():
        print(f"no palette at {root / PALETTE}")
        return 1
    bad = 0
    for path in files:
        for number, what in findings(path.read_text(encoding="utf-8")):
            print(f"{path}:{number}: {what}; take it from Theme (qml/platform/Theme.qml)")
            bad += 1
    print(f"{len(files)} QML files, {bad} colour literal(s) outside the palette")
    return 1 if bad else 0


SELF_TEST = [
    ('color: "#546E7A"', True),
    ("color: '#fff'", True),
    ('color: "#99000000"', True),
    ('border.color: "white"', True),
    ('color: "Transparent"', True),
    ('color: Qt.rgba(0, 0, 0, 0.5)', True),
    ('color: Qt.hsla(0.3, 1, 0.5, 1)', True),
    ('color: Qt.color("red")', True),
    ('x: 1; color: "#2E7D32" // the brand', True),
    ('color: Theme.neutral', False),
    ('color: Theme.primary // was "#2E7D32"', False),
    ('text: "\\ue5cd"; objectName: "whiteKnight"', False),
    ('text: "#1 of 10"', False),
    ('source: "qrc://pictures/red.png"', False),
    ('color: Qt.darker(root.color, 1.35)', False),
]


def self_test():
    failures = 0
    for line, flagged in SELF_TEST:
        if bool(findings(line)) != flagged:
            print(f"{'missed' if flagged else 'flagged wrongly'}: {line}")
            failures += 1
    block = 'Item {\n/* color: "#FFFFFF"\n   still a comment: "white" */\n    color: Theme.card\n}\n'
    if findings(block):
        print("flagged a colour inside a block comment")
        failures += 1
    print(f"{len(SELF_TEST) + 1} cases, {failures} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        sys.exit(self_test())
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(check(sys.argv[1]))
