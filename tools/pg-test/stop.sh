#!/usr/bin/env bash
# Stops a PostgreSQL started by start.sh and removes its directory.
set -uo pipefail
dir=${1:?usage: stop.sh <directory printed by start.sh>}
case "$dir" in /tmp/verdano-pg.*) ;; *) echo "pg-test: not a pg-test directory: $dir" >&2; exit 1;; esac
if [ -f "$dir/bindir" ] && [ -d "$dir/data" ]; then
  bindir=$(cat "$dir/bindir")
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  else
    "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
fi
rm -rf "$dir"
