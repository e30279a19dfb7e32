#!/usr/bin/env bash
# Rebuilds the word lists into a temporary folder and compares them with the
# committed ones. Needs scripts/deps/wordlists.apt installed (the test command
# does that) and node; runs npm ci in tools/wordlists when needed.
set -euo pipefail
top=${1:?source directory}
for f in /usr/share/hunspell/uk_UA.dic /usr/share/hunspell/ru_RU.dic /usr/share/dict/scowl/english-words.10; do
  if [ ! -f "$f" ]; then
    echo "missing $f: install the packages of scripts/deps/wordlists.apt" >&2
    exit 1
  fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$top/tools/wordlists/build.sh" "$out"
status=0
for lang in ua ru en; do
  if cmp -s "$out/$lang" "$top/assets/WordLists/$lang"; then
    echo "$lang: identical ($(wc -l < "$out/$lang") words)"
  else
    status=1
    echo "$lang: DIFFERS from assets/WordLists/$lang" >&2
    diff "$top/assets/WordLists/$lang" "$out/$lang" | head -20 >&2 || true
  fi
done
exit $status
