#!/usr/bin/env bash
# The app's start to its menu, offscreen, with a local server on loopback
# (started as scripts/run.sh starts it, on free ports) or with it down.
#   bash bench/app-launch/run-launch-time.sh [--down] [--runs=N] [--program=PATH]
# One figure per run, in seconds (a fresh device each run).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
down=0
runs=5
program=build/bench/bench/app-launch/verdano-launch-time
server=${VERDANO_SERVER:-build/bench/server/main/verdano-server}
for a in "$@"; do
  case "$a" in
    --down) down=1 ;;
    --runs=*) runs=${a#--runs=} ;;
    --program=*) program=${a#--program=} ;;
    *) echo "unknown argument $a" >&2; exit 2 ;;
  esac
done
work=$(mktemp -d)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
bash server/main/make-local-cert.sh "$work/tls" >/dev/null
(umask 077; head -c 24 /dev/urandom | base64 > "$work/client-secret")
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
port=$(free_port)
cat > "$work/app-settings.json" <<JSON
{"connection": {"endpoint": "wss://127.0.0.1:$port/socket.io/", "clientId": "verdano-app",
 "clientSecret": "$(head -n 1 "$work/client-secret")", "caFile": "$work/tls/ca.pem"}}
JSON
if [ "$down" = 0 ]; then
  "$server" --bind 127.0.0.1 --port "$(free_port)" --tls-port "$port" \
    --cert "$work/tls/server.pem" --key "$work/tls/server.key" \
    --db-path "$work/verdano.sqlite" --words-dir assets/WordLists \
    --client-id verdano-app --client-secret-file "$work/client-secret" >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 50); do
    curl -fsk --max-time 1 "https://127.0.0.1:$port/health" >/dev/null 2>&1 && break
    sleep 0.2
  done
fi
for run in $(seq "$runs"); do
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} timeout 40 "$program" --config="$work/app-settings.json" \
    --data-dir="$work/data$run" --settings="$work/settings$run.ini" --silent --window=540x1170 2>/dev/null || true
done
