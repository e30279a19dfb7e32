#!/usr/bin/env bash
# The request mix (bench/server-load/mix-load.js: polls, chat, saves the rules
# engine checks, whole games) through haproxy to 1, 2 and 4 verdano-server
# processes on one PostgreSQL, in one run (tools/multi-server). Each server
# process has a core of its own, PostgreSQL and haproxy have theirs, the load
# generator runs on the others. Prints, per process count, the generator's
# report (req/s, p50, p99 per request kind and for all) and the CPU each part
# used while measuring, then a summary table.
#   run-cluster-bench.sh [options] BUILD_DIR [SECONDS]
#     --counts "1 2 4"        server process counts
#     --connections "100 1000" load connections (each plays games as both seats,
#                             one request in flight, back to back), each count a run
#     --server-cores 2,3,4,5  one per process, the first N are used
#     --pg-cores 6-10 --haproxy-cores 1 --load-cores 11-14
#     --workers 12            request handler threads per process: enough that
#                             a process's core, not its threads waiting on
#                             PostgreSQL, is what bounds it
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
counts="1 2 4" connection_counts="100 1000" server_cores=2,3,4,5 pg_cores=6-10 haproxy_cores=1 load_cores=11-14 workers=12
while [ $# -gt 0 ]; do
  case "$1" in
    --counts) counts=$2; shift 2;;
    --connections) connection_counts=$2; shift 2;;
    --server-cores) server_cores=$2; shift 2;;
    --pg-cores) pg_cores=$2; shift 2;;
    --haproxy-cores) haproxy_cores=$2; shift 2;;
    --load-cores) load_cores=$2; shift 2;;
    --workers) workers=$2; shift 2;;
    *) break;;
  esac
done
build=$(cd "${1:?usage: run-cluster-bench.sh [options] BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-10}
warmup=2
server="$build/server/main/verdano-server"
replay="$build/tools/replay/verdano-replay"
node_modules="$build/tests/server/node/npm/node_modules"
[ -d "$node_modules" ] || "$root/tests/server/node/setup.sh" "$build/tests/server/node/npm"
load_threads=$(taskset -c "$load_cores" nproc)
# A database connection per worker, one for the queued polls and one for the
# health check, in every process.
most=$(tr ' ' '\n' <<<"$counts" | sort -n | tail -1)
export VERDANO_PG_MAX_CONNECTIONS=$(( (workers + 2) * most + 10 ))

work=$(mktemp -d /tmp/verdano-cluster-bench.XXXXXX)
cluster=""
cleanup() {
  [ -n "$cluster" ] && "$root/tools/multi-server/stop.sh" "$cluster"
  rm -rf "$work"
}
trap cleanup EXIT
node "$root/bench/server-load/make-pool.js" "$replay" 8 "$work/pool.json" "$work"

# CPU ticks (user + system) of processes and their children, summed.
ticks() {
  local total=0 pid t
  for pid in "$@"; do
    for t in $(cat "/proc/$pid/stat" $(pgrep -P "$pid" | sed 's|.*|/proc/&/stat|') 2>/dev/null |
               sed 's/.*) //' | awk '{print $12 + $13}'); do
      total=$((total + t))
    done
  done
  echo "$total"
}
now_ms() { date +%s%3N; }
# "busy total" jiffies of a core list (2,3 or 6-10) from /proc/stat, every
# process on them counted: what the machine's other work took shows here.
cores_busy() {
  local list=() part
  IFS=, read -r -a parts <<<"$1"
  for part in "${parts[@]}"; do
    if [[ $part == *-* ]]; then list+=($(seq "${part%-*}" "${part#*-}")); else list+=("$part"); fi
  done
  awk -v want=" ${list[*]} " '$1 ~ /^cpu[0-9]+$/ && index(want, " " substr($1, 4) " ") {
      total = 0; for (i = 2; i <= 9; i++) total += $i; busy += total - $5 - $6; all += total }
    END { print busy, all }' /proc/stat
}
# Per cent busy of those cores between two cores_busy readings.
busy_percent() { echo $(( ($3 - $1) * 100 / ($4 - $2 > 0 ? $4 - $2 : 1) )); }
# Per cent of one core between two tick counts over the window.
percent() { echo $(( ($2 - $1) * 100000 / $(getconf CLK_TCK) / (window_end - window_start) )); }

status=0
summary=()
for n in $counts; do
  for connections in $connection_counts; do
    cores=$(cut -d, -f1-"$n" <<<"$server_cores")
    cluster=$("$root/tools/multi-server/start.sh" --servers "$n" --server-cores "$cores" --pg-cores "$pg_cores" \
      --haproxy-cores "$haproxy_cores" "$server" -- --words-dir "$work" --log-level warning --io-threads 1 \
      --worker-threads "$workers" --max-sessions 100000 --read-bytes-per-second 0 --chat-burst 0)
    port=$(sed 's/.*://' "$cluster/url")
    server_pids=()
    for ((i = 1; i <= n; i++)); do server_pids+=("$(cat "$cluster/server-$i.pid")"); done
    postmaster=$(head -1 "$(cat "$cluster/pgdir")/data/postmaster.pid")
    haproxy_pid=$(cat "$cluster/haproxy.pid")

    echo "== $n server process(es), $connections connections, on core(s) $cores, PostgreSQL on $pg_cores, haproxy on $haproxy_cores, load on $load_cores"
    out="$work/mix-$n.txt"
    NODE_PATH="$node_modules" taskset -c "$load_cores" node "$root/bench/server-load/mix-load.js" "$port" \
      "$connections" "$seconds" "$work/pool.json" "$warmup" "$load_threads" "${server_pids[*]}" >"$out" 2>&1 &
    load_pid=$!
    # The measuring window: warm-up seconds after every connection opened its first game.
    until grep -q '^first games opened' "$out" 2>/dev/null; do
      kill -0 "$load_pid" 2>/dev/null || break
      sleep 0.1
    done
    # Sampled inside the generator's window (it stops at its end), a little
    # after its start and before its end.
    sleep "$warmup.2"
    window_start=$(now_ms)
    before=()
    for p in "${server_pids[@]}"; do before+=("$(ticks "$p")"); done
    pg_before=$(ticks "$postmaster") ha_before=$(ticks "$haproxy_pid") load_before=$(ticks "$load_pid")
    read -r sc_busy0 sc_all0 < <(cores_busy "$cores")
    read -r pc_busy0 pc_all0 < <(cores_busy "$pg_cores")
    window_start=$(( (window_start + $(now_ms)) / 2 ))
    sleep "$((seconds - 1))"
    window_end=$(now_ms)
    load_after=$(ticks "$load_pid") ha_after=$(ticks "$haproxy_pid")
    after=()
    for p in "${server_pids[@]}"; do after+=("$(ticks "$p")"); done
    pg_after=$(ticks "$postmaster")
    read -r sc_busy1 sc_all1 < <(cores_busy "$cores")
    read -r pc_busy1 pc_all1 < <(cores_busy "$pg_cores")
    server_cores_busy=$(busy_percent "$sc_busy0" "$sc_all0" "$sc_busy1" "$sc_all1")
    pg_cores_busy=$(busy_percent "$pc_busy0" "$pc_all0" "$pc_busy1" "$pc_all1")
    window_end=$(( (window_end + $(now_ms)) / 2 ))
    per_server=()
    for i in "${!server_pids[@]}"; do per_server+=("$(percent "${before[$i]}" "${after[$i]}")%"); done
    pg=$(percent "$pg_before" "$pg_after") ha=$(percent "$ha_before" "$ha_after") ld=$(percent "$load_before" "$load_after")
    wait "$load_pid" || status=1
    # The mean wait for a worker thread and its database connection, over the
    # whole run (openings included), from each process's metrics page.
    pool=()
    for ((i = 1; i <= n; i++)); do
      pool+=("$(curl -s "http://127.0.0.1:$(cat "$cluster/server-$i.port")/metrics" |
        awk '/^verdano_database_pool_wait_seconds_sum/ {s = $2} /^verdano_database_pool_wait_seconds_count/ {c = $2}
             END {printf "%.1fms", c ? 1000 * s / c : 0}')")
    done
    cat "$out"
    echo "  CPU while measuring (100% = one core): servers ${per_server[*]}, PostgreSQL $pg%, haproxy $ha%, load generator $ld%"
    echo "  mean wait for a worker and its database connection: ${pool[*]}"
    echo "  cores busy with anything (this run's and the machine's other work): servers' $server_cores_busy%, PostgreSQL's $pg_cores_busy%; load average $(cut -d' ' -f1 /proc/loadavg)"
    all=$(grep -E '^  all ' "$out" | sed -E 's/ +/ /g')
    summary+=("$n|$connections|$all|${per_server[*]}|${pool[*]}|$pg%|$ha%|$ld%|$server_cores_busy% / $pg_cores_busy%")
    "$root/tools/multi-server/stop.sh" "$cluster"
    cluster=""
  done
done

echo
echo "| processes | connections | all requests | server CPU | pool wait | PostgreSQL CPU | haproxy CPU | load CPU | server / PostgreSQL cores busy |"
echo "|---|---|---|---|---|---|---|---|---|"
for row in "${summary[@]}"; do
  IFS='|' read -r n c all cpu pool pg ha ld busy <<<"$row"
  echo "| $n | $c | ${all# all } | $cpu | $pool | $pg | $ha | $ld | $busy |"
done
exit "$status"
