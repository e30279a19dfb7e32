#!/usr/bin/env bash
# Installs what is missing, builds both trees and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
# Headless: Qt test programs are also run at build time to list their tests.
export QT_QPA_PLATFORM=offscreen
bash scripts/build.sh all
jobs=${VERDANO_JOBS:-$(nproc)}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
echo "== core tree (sanitizers) =="
ctest --test-dir build/core --output-on-failure -j "$jobs" || status=1
echo "== full tree =="
# One test more than cores: the full tree's tests wait on servers, sockets and
# frames for about a third of their time (the core tree's keep the cores busy).
ctest --test-dir build/full --output-on-failure -j "$((jobs + 1))" || status=1
exit $status
