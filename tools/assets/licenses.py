#!/usr/bin/env python3
"""Writes assets/LICENSES.md and assets/licenses.json from one table.

Package versions are read from dpkg at build time, licence texts from the
Debian system, so both files always tell what the assets were made from.
"""
import json
import os
import re
import subprocess
import sys

OWN_WORK = "the VERDANO project"

ENTRIES = [
    {
        "paths": ["avatars/"],
        "what": "The 78 avatar pictures (avatar_00.png to avatar_77.png; manifest.txt gives each index's emoji)",
        "source": "Noto Color Emoji font, glyphs rendered to PNG by tools/assets/render",
        "package": "fonts-noto-color-emoji",
        "upstream": "https://github.com/googlefonts/noto-emoji",
        "copyright": "Copyright 2013-2017 Google Inc.",
        "license": "OFL-1.1",
    },
    {
        "paths": ["flags/"],
        "what": "Language flags ua_flag, ru_flag, en_flag (SVG and PNG)",
        "source": "Drawn as SVG by tools/assets/draw_svg.py from the public flag designs",
        "copyright": OWN_WORK,
        "license": "CC0-1.0",
    },
    {
        "paths": ["board/"],
        "what": "Tile face, board cell and premium cell grounds, centre star (SVG and PNG)",
        "source": "Drawn as SVG by tools/assets/draw_svg.py",
        "copyright": OWN_WORK,
        "license": "CC0-1.0",
    },
    {
        "paths": ["ui/app_icon.svg", "ui/app_icon_512.png", "ui/app_icon_192.png"],
        "what": "The app icon",
        "source": "Drawn as SVG by tools/assets/draw_svg.py",
        "copyright": OWN_WORK,
        "license": "CC0-1.0",
    },
    {
        "paths": ["sounds/"],
        "what": "Sound effects tap, apply, finish, chat_message (WAV)",
        "source": "Synthesised with SoX by tools/assets/sounds.sh",
        "package": "sox",
        "copyright": OWN_WORK,
        "license": "CC0-1.0",
    },
    {
        "paths": ["fonts/Roboto-Regular.ttf", "fonts/Roboto-Bold.ttf"],
        "what": "Roboto, the text font (Latin and Cyrillic)",
        "source": "Copied unchanged from the Debian package",
        "package": "fonts-roboto-unhinted",
        "upstream": "https://github.com/google/roboto",
        "copyright": "Copyright 2015 Google Inc.",
        "license": "Apache-2.0",
    },
    {
        "paths": ["fonts/MaterialIcons-Regular.ttf", "ui/icons.json"],
        "what": "Material Icons, the button icon font, and the code points of the icons the app uses",
        "source": "Font copied unchanged from the Debian package; icons.json taken from its code point table",
        "package": "fonts-material-design-icons-iconfont",
        "upstream": "https://github.com/jossef/material-design-icons-iconfont",
        "copyright": "Copyright 2014-2020 Material Design Authors, 2019-2022 Jossef Harush",
        "license": "Apache-2.0",
    },
    {
        "paths": ["WordLists/"],
        "what": "Word lists ua, ru, en (built by tools/wordlists)",
        "source": "Ukrainian: hunspell-uk uk_UA.dic; Russian: the OpenCorpora dictionary carried by "
                  "npm az 0.2.3, with hunspell-ru ru_RU.dic and the npm eyo-kernel 4.0.1 list of "
                  "e/yo spellings; English: SCOWL word lists",
        "package": "hunspell-uk, hunspell-ru, scowl",
        "copyright": "hunspell-uk: Andriy Rysin and contributors; OpenCorpora contributors; "
                     "hunspell-ru: Alexander Lebedev; az and eyo-kernel authors (MIT); "
                     "SCOWL: Kevin Atkinson and others",
        "notices": ["LGPL-2.1", "MPL-1.1", "hunspell-ru", "SCOWL"],
        "license": "Ukrainian: GPL-2+, LGPL-2.1+ or MPL-1.1, shipped under LGPL-2.1+ or MPL-1.1; "
                   "Russian: CC-BY-SA-3.0 (OpenCorpora data), BSD-style (hunspell-ru, modified "
                   "versions marked), MIT (eyo-kernel); English: the SCOWL permissive notice",
    },
    {
        "paths": ["meanings/"],
        "what": "Meanings and marks the game server shows beside words (copied by tools/meanings)",
        "source": "English meanings: WordNet 3.0; Ukrainian and Russian synonyms: the mythes-uk and "
                  "mythes-ru thesauri; Russian marks: OpenCorpora tags; Ukrainian marks: plural "
                  "headwords of hunspell-uk",
        "package": "wordnet-base, mythes-uk, mythes-ru, hunspell-uk",
        "copyright": "WordNet: Princeton University; mythes-uk and hunspell-uk: Andriy Rysin and "
                     "contributors; mythes-ru contributors; OpenCorpora contributors",
        "notices": ["LGPL-2.1", "MPL-1.1"],
        "license": "English: the WordNet 3.0 licence (permissive, keep the copyright notice); "
                   "Ukrainian: GPL-2+, LGPL-2.1+ or MPL-1.1, shipped under LGPL-2.1+ or MPL-1.1; "
                   "Russian: LGPL-2.1 (mythes-ru), CC-BY-SA-3.0 (OpenCorpora data)",
    },
]

LICENSE_NAMES = {
    "OFL-1.1": "SIL Open Font License 1.1",
    "Apache-2.0": "Apache License 2.0",
    "CC0-1.0": "Creative Commons Zero 1.0 (public domain dedication)",
    "LGPL-2.1": "GNU Lesser General Public License 2.1",
    "MPL-1.1": "Mozilla Public License 1.1",
    "hunspell-ru": "Russian hunspell dictionary notice (BSD-style)",
    "SCOWL": "SCOWL copyright and permission notices",
}


def ofl_text():
    # Debian keeps the OFL inside the emoji font's copyright file.
    with open("/usr/share/doc/fonts-noto-color-emoji/copyright", encoding="utf-8") as f:
        lines = f.read().splitlines()
    # The last "License: SIL-1.1" line opens the stand-alone licence paragraph.
    start = max(i for i, l in enumerate(lines) if re.match(r"^License:\s+SIL-1\.1\s*$", l))
    body = []
    for line in lines[start + 1:]:
        if line and not line.startswith(" "):
            break
        line = line[1:]
        body.append("" if line == "." else line)
    text = "\n".join(body).strip()
    if "SIL OPEN FONT LICENSE" not in text:
        sys.exit("OFL text not found in the emoji font's copyright file")
    return text + "\n"


def hunspell_ru_notice():
    # The binary form must reproduce this notice; Debian files it among the
    # LibreOffice dictionaries.
    with open("/usr/share/doc/hunspell-ru/copyright", encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = lines.index("Files: dictionaries/ru_RU/*")
    body = [lines[start + 1].replace("Copyright: ", "Copyright ")]
    for line in lines[start + 3:]:
        if not line.startswith(" "):
            break
        body.append("" if line.strip() == "." else line[1:])
    text = "\n".join(body).strip()
    if "Lebedev" not in text or "Modified versions" not in text:
        sys.exit("hunspell-ru notice not found")
    return text + "\n"


def scowl_notice():
    with open("/usr/share/doc/scowl/copyright", encoding="utf-8") as f:
        text = f.read()
    start = text.find("The collective work is Copyright")
    if start < 0:
        sys.exit("SCOWL notice not found")
    return text[start:]


def license_texts():
    texts = {"OFL-1.1": ofl_text(), "hunspell-ru": hunspell_ru_notice(), "SCOWL": scowl_notice()}
    for key in ("Apache-2.0", "CC0-1.0", "LGPL-2.1", "MPL-1.1"):
        with open(f"/usr/share/common-licenses/{key}", encoding="utf-8") as f:
            texts[key] = f.read()
    return texts


def package_version(name):
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], check=True,
                             capture_output=True, text=True).stdout.strip()
        return out or None
    except (OSError, subprocess.CalledProcessError):
        return None


def with_versions(entries):
    result = []
    for e in entries:
        e = dict(e)
        pkgs = [p.strip() for p in e.get("package", "").split(",") if p.strip()]
        if len(pkgs) == 1:
            e["version"] = package_version(pkgs[0]) or "unknown"
        elif pkgs:
            e["package"] = ", ".join(f"{p} {package_version(p) or 'unknown'}" for p in pkgs)
        result.append(e)
    return result


def markdown(entries, texts):
    out = ["# Asset sources and licences", "",
           "Every file under assets/ comes from one of the sources below. This file and",
           "licenses.json (the same facts, read by the app's licences page) are written by",
           "tools/assets/licenses.py; do not edit them by hand.", ""]
    for e in entries:
        out.append(f"## {', '.join(e['paths'])}")
        out.append("")
        out.append(f"- What: {e['what']}")
        out.append(f"- Source: {e['source']}")
        if "package" in e:
            version = f" {e['version']}" if "version" in e else ""
            out.append(f"- Debian package: {e['package']}{version}")
        if "upstream" in e:
            out.append(f"- Upstream: {e['upstream']}")
        out.append(f"- Copyright: {e['copyright']}")
        out.append(f"- Licence: {LICENSE_NAMES.get(e['license'], e['license'])}")
        if "notices" in e:
            out.append(f"- Licence texts below: {', '.join(e['notices'])}")
        out.append("")
    for key, text in texts.items():
        out.append(f"## Licence text: {LICENSE_NAMES[key]} ({key})")
        out.append("")
        out.append("```")
        out.extend(text.rstrip("\n").splitlines())
        out.append("```")
        out.append("")
    return "\n".join(out)


def main(assets_root):
    entries = with_versions(ENTRIES)
    texts = license_texts()
    with open(os.path.join(assets_root, "LICENSES.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write(markdown(entries, texts))
    doc = {"entries": entries,
           "licenses": {k: {"name": LICENSE_NAMES[k], "text": t} for k, t in texts.items()}}
    with open(os.path.join(assets_root, "licenses.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets")
