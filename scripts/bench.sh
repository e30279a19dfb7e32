#!/usr/bin/env bash
# Builds the benchmarks (Release) and lists them; each bench/<area> says how to run it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
cmake --preset bench >/dev/null
cmake --build build/bench -j "${VERDANO_JOBS:-$(nproc)}"
find build/bench/bench -maxdepth 2 -type f -executable -printf '  %p\n' | sort
