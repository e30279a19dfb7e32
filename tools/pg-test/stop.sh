#!/usr/bin/env bash
# Stops a PostgreSQL started by start.sh and removes its directory.
set -uo pipefail
dir=${1:?usage: stop.sh <directory printed by start.sh>}
case "$dir" in /tmp/verdano-pg.*) ;; *) echo "pg-test: not a pg-test directory: $dir" >&2; exit 1;; esac
bindir=""
if [ -f "$dir/bindir" ]; then
  bindir=$(cat "$dir/bindir")
else
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r | head -1)
fi
if [ -n "$bindir" ] && [ -f "$dir/data/postmaster.pid" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  else
    "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
fi
rm -rf "$dir"
