#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL: VERDANO_PG_CONNINFO holds its
# connection string. The server is stopped when the command ends, however it ends.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$("$here/start.sh")
trap '"$here/stop.sh" "$dir"' EXIT
trap 'exit 130' INT TERM
export VERDANO_PG_CONNINFO
VERDANO_PG_CONNINFO=$(cat "$dir/conninfo")
"$@"
