#!/usr/bin/env python3
"""Writes assets/ui/icons.json: the Material Icons code point of each button.

The code points come from the icon font package's own table, so a renamed or
missing icon fails the build instead of showing an empty box.
"""
import json
import re
import sys

TABLE = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"

# button -> icon name in the font
BUTTONS = {
    "apply": "done",
    "recall": "undo",
    "shuffle": "shuffle",
    "swap": "swap_horiz",
    "skip": "skip_next",
    "menu": "menu",
    "chat": "chat",
    "history": "history",
    "dictionary": "menu_book",
    "settings": "settings",
    "help": "help_outline",
    "close": "close",
    "back": "arrow_back",
    "send": "send",
    "give_up": "flag",
    "rating": "emoji_events",
    "statistics": "bar_chart",
    "profile": "person",
    "sound_on": "volume_up",
    "sound_off": "volume_off",
}


def main(out_path):
    with open(TABLE, encoding="utf-8") as f:
        codes = dict(re.findall(r'^\s*"([a-z0-9_]+)":\s*([0-9a-f]{4,5}),', f.read(), re.M))
    missing = [name for name in BUTTONS.values() if name not in codes]
    if missing:
        sys.exit(f"icons not in the font's table: {', '.join(missing)}")
    doc = {button: {"icon": name, "codepoint": f"U+{codes[name].upper()}"}
           for button, name in BUTTONS.items()}
    with open(out_path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/ui/icons.json")
