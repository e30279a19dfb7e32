#!/usr/bin/env bash
# Starts the multi-process deployment on this machine, on loopback only:
# a throwaway PostgreSQL (tools/pg-test), N verdano-server processes on it,
# each on its own port and pinned to its own core, and haproxy in front with
# the health checks and retries of deploy/haproxy.cfg (plain HTTP).
# Prints a directory; stop everything with stop.sh <directory>.
#   start.sh [--servers N] [--server-cores 2,3,...] [--pg-cores 6-7] [--haproxy-cores 1]
#            SERVER_BINARY [-- extra verdano-server flags]
# The directory holds: url (haproxy's), conninfo (PostgreSQL), server-<i>.pid,
# server-<i>.port, server-<i>.log, server-<i>.args (to start one again),
# haproxy.cfg, haproxy.pid, haproxy.log, admin.sock (haproxy's runtime API).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
servers=2 server_cores="" pg_cores="" haproxy_cores=""
while [ $# -gt 0 ]; do
  case "$1" in
    --servers) servers=$2; shift 2;;
    --server-cores) server_cores=$2; shift 2;;
    --pg-cores) pg_cores=$2; shift 2;;
    --haproxy-cores) haproxy_cores=$2; shift 2;;
    *) break;;
  esac
done
bin=${1:?usage: start.sh [options] SERVER_BINARY [-- flags]}
shift
[ "${1:-}" = "--" ] && shift
command -v haproxy >/dev/null || { echo "multi-server: haproxy is missing (scripts/deps/server.apt)" >&2; exit 1; }
case "$servers" in [1-9]|1[0-6]) ;; *) echo "multi-server: --servers 1..16" >&2; exit 2;; esac

dir=$(mktemp -d /tmp/verdano-cluster.XXXXXX)
trap '"$here/stop.sh" "$dir"' EXIT

pin() {  # pin CORES CMD... &: taskset when cores are given; exec, so $! is the process's own id
  local cores=$1; shift
  if [ -n "$cores" ]; then exec taskset -c "$cores" "$@"; else exec "$@"; fi
}

pgdir=$("$here/../pg-test/start.sh")
echo "$pgdir" >"$dir/pgdir"
if [ -n "$pg_cores" ]; then
  # The postmaster's backends are forked later and inherit its cores.
  taskset -a -p -c "$pg_cores" "$(head -1 "$pgdir/data/postmaster.pid")" >/dev/null
fi
base=$(cat "$pgdir/conninfo")
psql "$base" -q -c "CREATE DATABASE verdano" >/dev/null
conninfo=${base/dbname=postgres/dbname=verdano}
echo "$conninfo" >"$dir/conninfo"

IFS=, read -r -a cores <<<"$server_cores"
for ((i = 1; i <= servers; i++)); do
  core=${cores[$((i - 1))]:-}
  args=(--bind 127.0.0.1 --port 0 --db-backend postgresql --db-url "$conninfo"
        --new-players-per-address 0 --wrong-codes-per-address 0 --max-connections-per-address 0 "$@")
  printf '%s\n' "$core" "$bin" "${args[@]}" >"$dir/server-$i.args"
  pin "$core" "$bin" "${args[@]}" >"$dir/server-$i.out" 2>"$dir/server-$i.log" &
  echo $! >"$dir/server-$i.pid"
done
for ((i = 1; i <= servers; i++)); do
  for _ in $(seq 1 100); do
    port=$(sed -n 's/.*plain port \([0-9]*\),.*/\1/p' "$dir/server-$i.out" 2>/dev/null || true)  # not opened yet
    [ -n "$port" ] && break
    kill -0 "$(cat "$dir/server-$i.pid")" 2>/dev/null || { echo "multi-server: server $i exited:" >&2; cat "$dir/server-$i.log" >&2; exit 1; }
    sleep 0.1
  done
  [ -n "$port" ] || { echo "multi-server: server $i did not listen" >&2; exit 1; }
  echo "$port" >"$dir/server-$i.port"
done

# haproxy's own port: a free one, as pg-test finds its own; another
# program may take it between the look and the bind, so a refused bind tries
# another port.
port_in_use() { ss -ltnH 2>/dev/null | awk '{print $4}' | grep -q ":$1\$"; }
write_config() {
  {
    cat <<CFG
global
    maxconn 9000
    stats socket $dir/admin.sock mode 600 level admin
defaults
    mode http
    timeout connect 2s
    timeout client 30s
    timeout server 30s
    timeout tunnel 1h
    timeout http-request 10s
frontend verdano
    bind 127.0.0.1:$hport
    http-request deny deny_status 404 if { path /metrics } || { path /health }
    default_backend verdano_servers
backend verdano_servers
    balance leastconn
    option httpchk
    http-check send meth GET uri /health
    http-check expect status 200
    retry-on conn-failure empty-response 503
    retries 3
    option redispatch 1
    default-server inter 500ms fall 2 rise 2 maxconn 4000
CFG
    for ((i = 1; i <= servers; i++)); do
      echo "    server s$i 127.0.0.1:$(cat "$dir/server-$i.port") check"
    done
  } >"$dir/haproxy.cfg"
}
started=""
for _ in 1 2 3 4 5 6 7 8; do
  hport=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
  port_in_use "$hport" && continue
  write_config
  pin "$haproxy_cores" haproxy -db -f "$dir/haproxy.cfg" >"$dir/haproxy.log" 2>&1 &
  echo $! >"$dir/haproxy.pid"
  for _ in $(seq 1 100); do
    if curl -s -o /dev/null "http://127.0.0.1:$hport/socket.io/"; then started=1; break; fi
    kill -0 "$(cat "$dir/haproxy.pid")" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$started" ] && break
  grep -q "cannot bind socket" "$dir/haproxy.log" || break
done
if [ -z "$started" ]; then
  echo "multi-server: haproxy did not start:" >&2; cat "$dir/haproxy.log" >&2; exit 1
fi
echo "http://127.0.0.1:$hport" >"$dir/url"
trap - EXIT
echo "$dir"
