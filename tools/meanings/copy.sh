#!/usr/bin/env bash
# Copies the meanings and grammatical marks the game server shows into
# assets/meanings (or DIR): <lang>_meanings.tsv (word TAB meaning [TAB marks])
# and <lang>_marks.tsv (word TAB marks), from the reference word data.
# Usage: tools/meanings/copy.sh [SOURCE_DIR] [DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=${1:-/work/shared/data/words}
out=${2:-$here/../../assets/meanings}
mkdir -p "$out"
for f in en_meanings.tsv ua_meanings.tsv ru_meanings.tsv ua_marks.tsv ru_marks.tsv; do
  # Unix line ends, no empty lines: the server reads them as they are.
  tr -d '\r' <"$src/$f" | grep -v '^$' >"$out/$f"
done
echo "meanings written to $out"
