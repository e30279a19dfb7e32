#!/usr/bin/env bash
# Polls of the game server doing its real work: N connections of one seated
# device ask "checkForChangedTurn" of their own game, one request in flight
# each (as the client polls). SQLite, and PostgreSQL when VERDANO_PG_CONNINFO
# is set (run under tools/pg-test/with-postgres.sh). Side by side with the
# reference Node Socket.IO server answering a fixed reply on the same cores.
#   run-poll-bench.sh [--mix | --saves | --games G] BUILD_DIR [SERVER_CORES] [LOAD_CORES] [SECONDS]
# --mix: every connection plays whole replayed games as both seats instead
# (mix-load.js; each save a new turn), with polls and chat between the saves,
# reported per request kind; the reference is measured with polls as usual.
# --saves: as --mix, but every connection only saves new turns (no polls, chat
# or loads between them): the save path's own rate. No reference or echo.
# The other modes end with the reference Node server and a bare Beast echo
# (bench/server/bare_echo.cpp) answering the same polls on the same cores.
# In the poll mode the echo is also measured right before and right after
# each server run (same cores, generator, request and connections), and
# the run's "ratio" line sets the server against the mean of those two:
# the machine's load moves both alike. Each measured line also gives the CPU
# the process used per request while measured (the server's, on PostgreSQL
# with its database's): a figure that does not hang on the load cores.
# VERDANO_BENCH_CONNECTIONS="1 100": the connection counts of a --mix run
# (default "100 1000").
# --games G: G games are set up and every connection's polls go round them
# (each game asked for once every G/N rounds) instead of one game each.
# VERDANO_BENCH_WORKERS=N: N request handler threads (default two per server core).
# e.g. tools/pg-test/with-postgres.sh bench/server-load/run-poll-bench.sh build-x 2 4-7 10
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mix=0
saves=0
games=0
if [ "${1:-}" = --mix ]; then mix=1; shift; fi
if [ "${1:-}" = --saves ]; then mix=1; saves=1; shift; fi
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
status=0

"$replay" --rules fewWords --seed 3 >"$work/replay.json"
node -e 'const g=require(process.argv[1]); require("fs").writeFileSync(process.argv[2], [...new Set(g.words)].sort().join("\n")+"\n")' \
  "$work/replay.json" "$work/en"
# The mix plays a pool of games (both variants, several seeds); its words
# include those of the poll mode's game.
[ "$mix" = 1 ] && node "$here/make-pool.js" "$replay" 8 "$work/pool.json" "$work"
connection_counts=(100 1000)
[ "$mix" = 1 ] && read -r -a connection_counts <<<"${VERDANO_BENCH_CONNECTIONS:-100 1000}"

wait_port() {
  for _ in $(seq 200); do
    port=$(grep -oE '(plain port|listening on port) [0-9]+' "$1" | grep -oE '[0-9]+$' | head -1 || true)
    [ -n "$port" ] && { echo "$port"; return; }
    sleep 0.1
  done
  echo "server did not start: $(cat "$1")" >&2; exit 1
}

# The floor: a bare Beast WebSocket echo, one thread per server core. Started
# once; it sits idle while the servers are measured.
log="$work/bare-echo.log"
taskset -c "$server_cores" "$build/bench/server/verdano-bare-echo" --threads "$ncores" 2>"$log" &
echo_pid=$!
pids+=("$echo_pid")
echo_port=$(wait_port "$log")
# CPU ticks (utime + stime, all threads) of the processes given.
ticks() { local t=0 p; for p in "$@"; do t=$((t + $(awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null || echo 0))); done; echo "$t"; }
# measure PORT N GAMES PIDS...: one run of the load generator; prints its
# line and the CPU the processes PIDS used per request while it measured.
measure() {
  local port=$1 n=$2 g=$3 out t0 t1
  shift 3
  out=$(mktemp "$work/measure.XXXXXX")
  taskset -c "$load_cores" "$load" --port "$port" --connections "$n" --seconds "$seconds" --warmup 2 --threads 4 --bytes 0 \
    --games "$g" >"$out" &
  local generator=$!
  sleep 2
  t0=$(ticks "$@")
  sleep "$seconds"
  t1=$(ticks "$@")
  local failed=0
  wait "$generator" || failed=1
  awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" '{
    r = 0; if (match($0, /[0-9]+ req\/s/)) r = substr($0, RSTART, RLENGTH - 6) + 0
    printf "%s, CPU %.1f us per request\n", $0, r ? t / hz * 1e6 / (r * s) : 0 }' "$out"
  rm -f "$out"
  return "$failed"
}
rate() { grep -oE '[0-9]+ req/s' <<<"$1" | grep -oE '^[0-9]+'; }
cpu() { grep -oE 'CPU [0-9.]+ us' <<<"$1" | grep -oE '[0-9.]+'; }

backends=(sqlite)
pg_pids=()
if [ -n "${VERDANO_PG_CONNINFO:-}" ]; then
  backends+=(postgresql)
  # The database shares the server's cores: the comparison is per core budget.
  pg_port=$(grep -oE 'port=[0-9]+' <<<"$VERDANO_PG_CONNINFO" | cut -d= -f2)
  for pid in $(pgrep -f "postgres.*-p $pg_port" || true); do
    taskset -a -p -c "$server_cores" "$pid" >/dev/null
    pg_pids+=("$pid")
    for child in $(pgrep -P "$pid" || true); do taskset -a -p -c "$server_cores" "$child" >/dev/null; done
  done
fi
for backend in "${backends[@]}"; do
  for n in "${connection_counts[@]}"; do
    if [ "$backend" = sqlite ]; then
      db=(--db-path "$work/bench-$n.db")
    else
      name="verdano_bench_$$_$n"
      psql "$VERDANO_PG_CONNINFO" -q -c "CREATE DATABASE $name"
      db=(--db-backend postgresql --db-url "${VERDANO_PG_CONNINFO/dbname=postgres/dbname=$name}")
    fi
    log="$work/server-$backend-$n.log"
    # Each load connection stands for many clients, all on one address: the
    # per-address cap and the read pacing of one client are lifted.
    taskset -c "$server_cores" "$server" --bind 127.0.0.1 --port 0 --log-level warning --words-dir "$work" \
      --max-sessions 100000 --new-players-per-address 0 --io-threads "$ncores" --worker-threads "$workers" "${db[@]}" \
      --max-connections-per-address 0 --read-bytes-per-second 0 --chat-burst 0 >"$log" 2>&1 &
    pids+=($!)
    port=$(wait_port "$log")
    count=$((n + 1))
    [ "$games" -gt "$count" ] && count=$games
    # The mix makes its own games as it plays.
    [ "$mix" = 1 ] || NODE_PATH="$node_modules" node "$here/setup.js" "$port" "$count" "$work/replay.json" >/dev/null
    printf '%-28s %5s connections on %s server core(s): ' "verdano-server/$backend" "$n" "$ncores"
    if [ "$mix" = 1 ]; then
      echo
      # A refused or wrong answer fails the run, after the other measurements.
      # The CPU reported is the server's, and on PostgreSQL the database's too.
      cpu_pids="${pids[-1]}"
      [ "$backend" = postgresql ] && cpu_pids+=" ${pg_pids[*]}"
      only=()
      [ "$saves" = 1 ] && only=(--saves-only)
      NODE_PATH="$node_modules" taskset -c "$load_cores" node "$here/mix-load.js" "${only[@]}" "$port" "$n" "$seconds" "$work/pool.json" 2 \
        "$(taskset -c "$load_cores" nproc)" "$cpu_pids" || status=1
    else
      # The CPU counted: the server's, and on PostgreSQL its database's too.
      cpu_pids=("${pids[-1]}")
      [ "$backend" = postgresql ] && for p in "${pg_pids[@]}"; do cpu_pids+=("$p" $(pgrep -P "$p" || true)); done
      echo_before=$(measure "$echo_port" "$n" 0 "$echo_pid" || true)
      line=$(measure "$port" "$n" "$([ "$games" -gt 0 ] && echo "$count" || echo 0)" "${cpu_pids[@]}") || status=1
      echo_after=$(measure "$echo_port" "$n" 0 "$echo_pid" || true)
      echo "$line"
      echo "  bare-beast-echo just before: $echo_before"
      echo "  bare-beast-echo just after:  $echo_after"
      awk -v who="verdano-server/$backend" -v n="$n" -v c="$ncores" -v s="$(rate "$line")" -v b="$(rate "$echo_before")" \
        -v a="$(rate "$echo_after")" -v sc="$(cpu "$line")" -v bc="$(cpu "$echo_before")" -v ac="$(cpu "$echo_after")" 'BEGIN {
          e = (a + b) / 2
          printf "ratio %s %d connections %d core(s): %.2fx the echo (server %d req/s, echo %d = mean of %d before and %d after); CPU per request %.1f us, the echo %.1f us\n", who, n, c, e ? s / e : 0, s, e, b, a, sc, (bc + ac) / 2
        }'
    fi
    kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true
  done
done

[ "$saves" = 1 ] && exit "$status"
log="$work/reference.log"
taskset -c "$server_cores" node "$root/bench/server/node/reference_server.js" 0 2>"$log" &
pids+=($!)
port=$(wait_port "$log")
for n in 100 1000; do
  printf '%-28s %5s connections on %s server core(s): ' "reference-node-server" "$n" "$ncores"
  measure "$port" "$n" 0 "${pids[-1]}" || status=1
done
kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true

for n in 100 1000; do
  printf '%-28s %5s connections on %s server core(s): ' "bare-beast-echo" "$n" "$ncores"
  measure "$echo_port" "$n" 0 "$echo_pid" || status=1
done
exit "$status"
