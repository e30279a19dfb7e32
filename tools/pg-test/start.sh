#!/usr/bin/env bash
# Starts a throwaway PostgreSQL on 127.0.0.1 and a free port, in a new
# temporary data directory owned by the postgres user (initdb refuses root).
# Prints the directory; its file "conninfo" holds the connection string.
# Stop it with stop.sh <directory>. VERDANO_PG_MAX_CONNECTIONS: its
# max_connections (default 50; benchmarks of several processes need more).
set -euo pipefail

bindir=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$d/initdb" ]; then bindir=$d; break; fi
done
if [ -z "$bindir" ]; then
  if command -v initdb >/dev/null; then bindir=$(dirname "$(command -v initdb)"); fi
fi
if [ -z "$bindir" ]; then
  echo "pg-test: no PostgreSQL server binaries found (install the Debian package postgresql)" >&2
  exit 1
fi

as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

dir=$(mktemp -d /tmp/verdano-pg.XXXXXX)
here=$(cd "$(dirname "$0")" && pwd)
# Whatever fails from here on leaves no server and no directory behind.
trap '"$here/stop.sh" "$dir"' EXIT
chmod 755 "$dir"
if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
as_postgres "$bindir/initdb" -D "$dir/data" -A trust -U postgres --no-sync -E UTF8 >"$dir/initdb.log" 2>&1 || {
  echo "pg-test: initdb failed:" >&2; cat "$dir/initdb.log" >&2; exit 1; }

port_in_use() {
  ss -ltnH 2>/dev/null | awk '{print $4}' | grep -q ":$1\$"
}

for attempt in 1 2 3 4 5 6 7 8; do
  port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
  if port_in_use "$port"; then continue; fi
  if as_postgres "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
       -o "-h 127.0.0.1 -p $port -k $dir -c fsync=off -c max_connections=${VERDANO_PG_MAX_CONNECTIONS:-50}" start >/dev/null 2>&1; then
    echo "host=127.0.0.1 port=$port dbname=postgres user=postgres" >"$dir/conninfo"
    echo "$bindir" >"$dir/bindir"
    trap - EXIT
    echo "$dir"
    exit 0
  fi
done
echo "pg-test: PostgreSQL did not start; its log:" >&2
cat "$dir/server.log" >&2 || true
exit 1
