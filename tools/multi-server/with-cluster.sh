#!/usr/bin/env bash
# Runs a command with the multi-process deployment up (start.sh's options and
# server binary, then -- the server's flags, then ::: the command); the
# command finds the directory in VERDANO_CLUSTER. Everything is stopped when
# the command ends, however it ends.
#   with-cluster.sh --servers 2 build/full/server/main/verdano-server -- --worker-threads 2 ::: node test.js
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
start=()
while [ $# -gt 0 ] && [ "$1" != ":::" ]; do start+=("$1"); shift; done
[ "${1:-}" = ":::" ] || { echo "usage: with-cluster.sh START_ARGS ::: COMMAND" >&2; exit 2; }
shift
VERDANO_CLUSTER=$("$here/start.sh" "${start[@]}")
export VERDANO_CLUSTER
trap '"$here/stop.sh" "$VERDANO_CLUSTER"' EXIT
trap 'exit 130' INT TERM
"$@"
