#!/usr/bin/env bash
# Configures and builds the two trees:
#   build/core  rules engine and client core alone (no Qt, no server), ASan + UBSan
#   build/full  everything else: Qt app, server, tools and their tests
# Benchmarks are built on demand by scripts/bench.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
jobs=${VERDANO_JOBS:-$(nproc)}
which=${1:-all}
if [ "$which" = all ] || [ "$which" = core ]; then
  cmake -S . -B build/core -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVERDANO_SANITIZE=ON \
    -DVERDANO_WITH_QT=OFF -DVERDANO_WITH_SERVER=OFF -DVERDANO_BENCHMARKS=OFF >/dev/null
  cmake --build build/core -j "$jobs"
fi
if [ "$which" = all ] || [ "$which" = full ]; then
  cmake -S . -B build/full -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERDANO_CORE_TESTS=OFF -DVERDANO_BENCHMARKS=OFF >/dev/null
  cmake --build build/full -j "$jobs"
fi
