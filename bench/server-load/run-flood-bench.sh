#!/usr/bin/env bash
# A normal client's latency while 16 connections flood the server: first with
# nobody flooding, then a chat flood, then floods of member-dense frames: as
# large as the server's frame limit, and within every request limit of the
# mended server (flood-load.js says more). SQLite; the server runs with its
# defaults.
#   run-flood-bench.sh [--server BIN] BUILD_DIR [SERVER_CORES] [LOAD_CORES] [SECONDS]
# --server BIN: measure another verdano-server binary (e.g. a build of an
# older commit) with this tree's peers and replay tool.
# The normal client runs on the first load core, the flooders on the others.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server_bin=
if [ "${1:-}" = --server ]; then server_bin=${2:?--server needs a binary}; shift 2; fi
build=$(cd "${1:?usage: run-flood-bench.sh [--server BIN] BUILD_DIR [SERVER_CORES] [LOAD_CORES] [SECONDS]}" && pwd)
server_cores=${2:-2}
load_cores=${3:-4-7}
seconds=${4:-10}
server=${server_bin:-$build/server/main/verdano-server}
replay="$build/tools/replay/verdano-replay"
node_modules="$build/tests/server/node/npm/node_modules"
[ -d "$node_modules" ] || "$root/tests/server/node/setup.sh" "$build/tests/server/node/npm"
export NODE_PATH="$node_modules"
# The load cores as a list: the first for the normal client, the rest for the flood.
cores=$(taskset -c "$load_cores" bash -c 'grep Cpus_allowed_list /proc/self/status | cut -f2')
normal_core=$(cut -d, -f1 <<<"${cores/-*,/,}" | cut -d- -f1)
ncores=$(taskset -c "$server_cores" nproc)
work=$(mktemp -d /tmp/verdano-flood-bench.XXXXXX)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

"$replay" --rules fewWords --seed 3 >"$work/replay.json"
node -e 'const g=require(process.argv[1]); require("fs").writeFileSync(process.argv[2], [...new Set(g.words)].sort().join("\n")+"\n")' \
  "$work/replay.json" "$work/en"

limits="without the flood limits"
"$server" --help | grep -q -- --chat-burst && limits="with the flood limits"
echo "server: $server ($limits)"
for flood in none chat frames small-frames; do
  log="$work/server-$flood.log"
  taskset -c "$server_cores" "$server" --bind 127.0.0.1 --port 0 --words-dir "$work" \
    --log-level info --io-threads "$ncores" --db-path "$work/flood-$flood.db" >"$log" 2>&1 &
  pids+=($!)
  port=
  for _ in $(seq 100); do
    port=$(grep -oE 'plain port [0-9]+' "$log" | grep -oE '[0-9]+$' || true)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "server did not start: $(cat "$log")" >&2; exit 1; }
  game=$(node "$here/flood-load.js" setup "$port" "$work/replay.json" | node -e 'process.stdin.on("data",d=>console.log(JSON.parse(d).gameId))')
  echo "--- $flood"
  if [ "$flood" != none ]; then
    taskset -c "$load_cores" node "$here/flood-load.js" "$flood" "$port" "$game" $((seconds + 2)) 16 &
    flooder=$!
    sleep 2  # the flood under way before measuring
  fi
  taskset -c "$normal_core" node "$here/flood-load.js" normal "$port" "$game" "$seconds"
  [ "$flood" != none ] && wait "$flooder"
  echo "server log lines on limits: $(grep -cE 'paced|refused|closing \(1009\)' "$log" || true)"
  kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true
done
