#!/usr/bin/env bash
# The whole comparison in one run: on one and on two server cores, SQLite and
# PostgreSQL, 100 and 1000 connections, the polls alone and the request mix,
# each beside the reference Node server and a bare Beast echo answering the
# same polls on the same cores, and connections that only save new turns
# (--saves). Ends with a summary of the aims: the mix's p99 at 1000
# connections, saves a second on one core (in the mix and alone), polls
# against the echo (the mean of its runs right before and after each
# server's).
#   run-mix-matrix.sh BUILD_DIR ONE_CORE TWO_CORES LOAD_CORES [SECONDS]
# e.g. bench/server-load/run-mix-matrix.sh build-perf 13 12,13 8-11 5
# Starts a throwaway PostgreSQL (tools/pg-test) unless VERDANO_PG_CONNINFO is set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${VERDANO_PG_CONNINFO:-}" ]; then exec "$root/tools/pg-test/with-postgres.sh" "$0" "$@"; fi
build=${1:?usage: run-mix-matrix.sh BUILD_DIR ONE_CORE TWO_CORES LOAD_CORES [SECONDS]}
one=${2:?one server core}
two=${3:?two server cores}
load=${4:?load cores}
seconds=${5:-5}
out=$(mktemp /tmp/verdano-mix-matrix.XXXXXX)
trap 'rm -f "$out"' EXIT
status=0
for cores in "$one" "$two"; do
  echo "=== polls, server cores $cores"
  "$here/run-poll-bench.sh" "$build" "$cores" "$load" "$seconds" | tee -a "$out" || status=1
  echo "=== mix, server cores $cores"
  "$here/run-poll-bench.sh" --mix "$build" "$cores" "$load" "$seconds" | tee -a "$out" || status=1
  echo "=== saves only, server cores $cores"
  "$here/run-poll-bench.sh" --saves "$build" "$cores" "$load" "$seconds" | tee -a "$out" || status=1
done
echo "=== summary"
# Each section's lines in order: a server line names backend, connections and
# cores; the mix's kind lines follow it.
awk '
  / connections on [0-9]+ server core/ {
    who = $1; n = $2; cores = $5
    # The poll run comes first: the mix run measures the reference and the echo again.
    if (match($0, /: [0-9]+ req\/s/) && !((who, n, cores) in polls)) polls[who, n, cores] = substr($0, RSTART + 2, RLENGTH - 8) + 0
    mixwho = who; mixn = n; mixcores = cores; savesonly = 0
  }
  /^saves only: / { savesonly = 1 }
  # The poll run sets each server against the echo measured right before and after it.
  /^ratio / { ratio[$2, $3, $5] = $7 + 0; around[$2, $3, $5] = $0; sub(/.*echo /, "", around[$2, $3, $5]); sub(/ =.*/, "", around[$2, $3, $5]) }
  /^  saveGame  / {
    if (savesonly) {
      p = $0; sub(/.*p99 /, "", p); sub(/ ms.*/, "", p)
      alone[mixwho, mixn, mixcores] = $2; alonep99[mixwho, mixn, mixcores] = p
    } else saves[mixwho, mixn, mixcores] = $2
  }
  /^  all / && !savesonly { p99 = $0; sub(/.*p99 /, "", p99); sub(/ ms.*/, "", p99); mixp99[mixwho, mixn, mixcores] = p99; mixall[mixwho, mixn, mixcores] = $2 }
  END {
    split("verdano-server/sqlite verdano-server/postgresql", backends, " ")
    split("1 2", coreCounts, " ")
    for (c = 1; c <= 2; ++c) for (b = 1; b <= 2; ++b) for (k = 100; k <= 1000; k *= 10) {
      who = backends[b]; cc = coreCounts[c]
      echo = polls["bare-beast-echo", k, cc]; ref = polls["reference-node-server", k, cc]
      printf "%-26s %4d conn, %s core(s): mix %s req/s, p99 %s ms, saves %s/s; saves alone %s/s, p99 %s ms; polls %s/s = %.2fx echo (%s around it; %s at the end), %.2fx reference (%s)\n",
        who, k, cc, mixall[who, k, cc], mixp99[who, k, cc], saves[who, k, cc], alone[who, k, cc], alonep99[who, k, cc], polls[who, k, cc],
        ratio[who, k, cc], around[who, k, cc], echo, ref ? polls[who, k, cc] / ref : 0, ref
    }
  }' "$out"
exit "$status"
