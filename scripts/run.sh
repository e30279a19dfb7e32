#!/usr/bin/env bash
# Builds everything and says what there is to run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/build.sh full
echo
echo "Built in build/full. Programs:"
find build/full -maxdepth 3 -type f -executable \( -name 'verdano*' \) -printf '  %p\n' | sort
