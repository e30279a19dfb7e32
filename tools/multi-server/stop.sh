#!/usr/bin/env bash
# Stops what start.sh started (haproxy, the servers, PostgreSQL) and removes
# its directory. Each process is stopped by the id start.sh recorded.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=${1:?usage: stop.sh <directory printed by start.sh>}
case "$dir" in /tmp/verdano-cluster.*) ;; *) echo "multi-server: not a cluster directory: $dir" >&2; exit 1;; esac
stop_pid() {  # SIGTERM, then SIGKILL after 15 s
  local pid=$1
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
}
for f in "$dir"/haproxy.pid "$dir"/server-*.pid; do
  [ -f "$f" ] && stop_pid "$(cat "$f")" &
done
wait
[ -f "$dir/pgdir" ] && "$here/../pg-test/stop.sh" "$(cat "$dir/pgdir")"
rm -rf "$dir"
