#!/usr/bin/env bash
# Builds the three word lists into a folder (default: assets/WordLists).
# Needs the Debian packages of scripts/deps/wordlists.apt, python3 and node;
# installs the npm packages of package-lock.json when they are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../assets/WordLists}
mkdir -p "$out"
if [ ! -d "$here/node_modules/az" ] || [ ! -d "$here/node_modules/eyo-kernel" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --silent)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 PYTHONHASHSEED=0
node "$here/ru_nouns_from_opencorpora.js" > "$work/opencorpora_nouns.tsv"
python3 "$here/build_en.py" "$out"
python3 "$here/build_ua.py" "$out" "$work/opencorpora_nouns.tsv"
python3 "$here/build_ru.py" "$out" "$work/opencorpora_nouns.tsv"
