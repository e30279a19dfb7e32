#!/usr/bin/env bash
# Polls of the game server doing its real work: N connections of one seated
# device ask "checkForChangedTurn" of their own game, one request in flight
# each (as the client polls). SQLite, and PostgreSQL when VERDANO_PG_CONNINFO
# is set (run under tools/pg-test/with-postgres.sh). Side by side with the
# reference Node Socket.IO server answering a fixed reply on the same cores.
#   run-poll-bench.sh [--mix | --games G] BUILD_DIR [SERVER_CORES] [LOAD_CORES] [SECONDS]
# --mix: polls, chat and saves per connection instead (mix-load.js), reported
# per request kind; the fixed-reply reference has no kinds and is left out.
# --games G: G games are set up and every connection's polls go round them
# (each game asked for once every G/N rounds) instead of one game each.
# VERDANO_BENCH_WORKERS=N: N request handler threads (default two per server core).
# e.g. tools/pg-test/with-postgres.sh bench/server-load/run-poll-bench.sh build-x 2 4-7 10
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mix=0
games=0
if [ "${1:-}" = --mix ]; then mix=1; shift; fi
if [ "${1:-}" = --games ]; then games=${2:?--games needs a count}; shift 2; fi
build=$(cd "${1:?usage: run-poll-bench.sh BUILD_DIR [SERVER_CORES] [LOAD_CORES] [SECONDS]}" && pwd)
server_cores=${2:-2}
load_cores=${3:-4-7}
seconds=${4:-10}
server="$build/server/main/verdano-server"
load="$build/bench/server/verdano-load-generator"
replay="$build/tools/replay/verdano-replay"
node_modules="$build/tests/server/node/npm/node_modules"
[ -d "$node_modules" ] || "$root/tests/server/node/setup.sh" "$build/tests/server/node/npm"
[ -d "$root/bench/server/node/node_modules" ] || (cd "$root/bench/server/node" && npm ci --no-audit --no-fund --loglevel=error)
ncores=$(taskset -c "$server_cores" nproc)
# Request handler threads: polls waiting in them are what one poll query
# gathers, so more of them make larger batches. VERDANO_BENCH_WORKERS overrides.
workers=${VERDANO_BENCH_WORKERS:-$((ncores * 2))}
work=$(mktemp -d /tmp/verdano-poll-bench.XXXXXX)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

"$replay" --rules fewWords --seed 3 >"$work/replay.json"
node -e 'const g=require(process.argv[1]); require("fs").writeFileSync(process.argv[2], [...new Set(g.words)].sort().join("\n")+"\n")' \
  "$work/replay.json" "$work/en"

wait_port() {
  for _ in $(seq 200); do
    port=$(grep -oE '(plain port|listening on port) [0-9]+' "$1" | grep -oE '[0-9]+$' | head -1 || true)
    [ -n "$port" ] && { echo "$port"; return; }
    sleep 0.1
  done
  echo "server did not start: $(cat "$1")" >&2; exit 1
}

backends=(sqlite)
if [ -n "${VERDANO_PG_CONNINFO:-}" ]; then
  backends+=(postgresql)
  # The database shares the server's cores: the comparison is per core budget.
  pg_port=$(grep -oE 'port=[0-9]+' <<<"$VERDANO_PG_CONNINFO" | cut -d= -f2)
  for pid in $(pgrep -f "postgres.*-p $pg_port" || true); do
    taskset -a -p -c "$server_cores" "$pid" >/dev/null
    for child in $(pgrep -P "$pid" || true); do taskset -a -p -c "$server_cores" "$child" >/dev/null; done
  done
fi
for backend in "${backends[@]}"; do
  for n in 100 1000; do
    if [ "$backend" = sqlite ]; then
      db=(--db-path "$work/bench-$n.db")
    else
      name="verdano_bench_$$_$n"
      psql "$VERDANO_PG_CONNINFO" -q -c "CREATE DATABASE $name"
      db=(--db-backend postgresql --db-url "${VERDANO_PG_CONNINFO/dbname=postgres/dbname=$name}")
    fi
    log="$work/server-$backend-$n.log"
    taskset -c "$server_cores" "$server" --bind 127.0.0.1 --port 0 --log-level warning --words-dir "$work" \
      --max-sessions 100000 --io-threads "$ncores" --worker-threads "$workers" "${db[@]}" >"$log" 2>&1 &
    pids+=($!)
    port=$(wait_port "$log")
    count=$((n + 1))
    [ "$games" -gt "$count" ] && count=$games
    NODE_PATH="$node_modules" node "$here/setup.js" "$port" "$count" "$work/replay.json" >/dev/null
    printf '%-28s %5s connections on %s server core(s): ' "verdano-server/$backend" "$n" "$ncores"
    if [ "$mix" = 1 ]; then
      echo
      NODE_PATH="$node_modules" taskset -c "$load_cores" node "$here/mix-load.js" "$port" "$n" "$seconds" "$work/replay.json" 2 4
    else
      taskset -c "$load_cores" "$load" --port "$port" --connections "$n" --seconds "$seconds" --warmup 2 --threads 4 --bytes 0 \
        --games "$([ "$games" -gt 0 ] && echo "$count" || echo 0)"
    fi
    kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true
  done
done

[ "$mix" = 1 ] && exit 0
log="$work/reference.log"
taskset -c "$server_cores" node "$root/bench/server/node/reference_server.js" 0 2>"$log" &
pids+=($!)
port=$(wait_port "$log")
for n in 100 1000; do
  printf '%-28s %5s connections on %s server core(s): ' "reference-node-server" "$n" "$ncores"
  taskset -c "$load_cores" "$load" --port "$port" --connections "$n" --seconds "$seconds" --warmup 2 --threads 4 --bytes 0
done
