#!/usr/bin/env bash
# Configures (CMakePresets.json) and builds the two trees:
#   build/core  rules engine and client core alone (no Qt, no server), ASan + UBSan, clang
#   build/full  everything else: Qt app, server, tools and their tests
# Benchmarks are built on demand by scripts/bench.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
jobs=${VERDANO_JOBS:-$(nproc)}
which=${1:-all}
if [ "$which" = all ] || [ "$which" = core ]; then
  # A core tree that GCC configured starts afresh: CMake drops a tree's cache
  # when its compiler changes, and the preset's variables with it.
  fresh=()
  if [ -f build/core/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' build/core/CMakeCache.txt; then
    fresh=(--fresh)
  fi
  cmake --preset core "${fresh[@]}" >/dev/null
  cmake --build build/core -j "$jobs"
fi
if [ "$which" = all ] || [ "$which" = full ]; then
  cmake --preset full >/dev/null
  cmake --build build/full -j "$jobs"
fi
