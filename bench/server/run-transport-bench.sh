#!/usr/bin/env bash
# Side-by-side load run: verdano-echo-server and the reference Node Socket.IO
# server, each pinned to the same server cores, the load generator on others.
#   run-transport-bench.sh BUILD_DIR [SERVER_CORES] [LOAD_CORES] [SECONDS]
# e.g. run-transport-bench.sh build/full 2 4-7 10
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run-transport-bench.sh BUILD_DIR [SERVER_CORES] [LOAD_CORES] [SECONDS]}" && pwd)
server_cores=${2:-2}
load_cores=${3:-4-7}
seconds=${4:-10}
echo_server="$build/tests/server/transport/verdano-echo-server"
load="$build/bench/server/verdano-load-generator"
[ -d "$here/node/node_modules" ] || (cd "$here/node" && npm ci --no-audit --no-fund --loglevel=error)
ncores=$(taskset -c "$server_cores" nproc)

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

wait_port() {  # LOGFILE -> the port the server logged
  for _ in $(seq 100); do
    port=$(grep -oE '(plain port|listening on port) [0-9]+' "$1" | grep -oE '[0-9]+$' | head -1 || true)
    [ -n "$port" ] && { echo "$port"; return; }
    sleep 0.1
  done
  echo "server did not start: $(cat "$1")" >&2; exit 1
}

run() {  # NAME PORT
  for n in 100 1000; do
    printf '%-22s %5s connections on %s server core(s): ' "$1" "$n" "$ncores"
    taskset -c "$load_cores" "$load" --port "$2" --connections "$n" --seconds "$seconds" --warmup 2 --threads 4 --bytes 1000
  done
}

for workers in "$ncores" 0; do  # 0: the handler runs on the network threads
  log=$(mktemp)
  taskset -c "$server_cores" "$echo_server" --bind 127.0.0.1 --port 0 --log-level warning \
    --io-threads "$ncores" --worker-threads "$workers" >"$log" 2>&1 &
  pids+=($!)
  run "verdano-echo/w$workers" "$(wait_port "$log")"
  kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true
done

log=$(mktemp)
taskset -c "$server_cores" node "$here/node/reference_server.js" 0 2>"$log" &
pids+=($!)
run reference-node-server "$(wait_port "$log")"
