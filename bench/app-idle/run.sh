#!/usr/bin/env bash
# The app's start-up and idle probe, one command (README.md beside this file):
#   bench/app-idle/run.sh            builds the probe in build/bench, runs it with the server down
#   bench/app-idle/run.sh --server   also starts a local game server (loopback, TLS) and runs it again
# Other arguments go to the probe (--seconds=N idle spells, --settle=N, --no-game).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
with_server=0
args=()
for a in "$@"; do
  if [ "$a" = --server ]; then with_server=1; else args+=("$a"); fi
done
tree=${VERDANO_BENCH_TREE:-build/bench}
targets=(verdano-app-idle)
[ "$with_server" = 1 ] && targets+=(verdano-server)
bash scripts/install-deps.sh >/dev/null
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVERDANO_BENCHMARKS=ON >/dev/null
cmake --build "$tree" -j "${VERDANO_JOBS:-3}" --target "${targets[@]}" >/dev/null
probe=$tree/bench/app-idle/verdano-app-idle
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

echo "== server down (nothing listens on the configured endpoint)"
"$probe" ${args[@]+"${args[@]}"}
[ "$with_server" = 1 ] || exit 0

work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "${VERDANO_BENCH_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
bash server/main/make-local-cert.sh "$work/tls" >/dev/null
(umask 077; head -c 24 /dev/urandom | base64 > "$work/client-secret")
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$work/app-settings.json" <<JSON
{
  "connection": {
    "endpoint": "wss://127.0.0.1:$port/socket.io/",
    "clientId": "verdano-app",
    "clientSecret": "$(head -n 1 "$work/client-secret")",
    "caFile": "$work/tls/ca.pem"
  }
}
JSON
plain_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$tree/server/main/verdano-server" --bind 127.0.0.1 --port "$plain_port" --tls-port "$port" \
  --cert "$work/tls/server.pem" --key "$work/tls/server.key" --db-path "$work/verdano.sqlite" \
  --words-dir assets/WordLists --client-id verdano-app --client-secret-file "$work/client-secret" \
  >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  curl -fsk --max-time 1 "https://127.0.0.1:$port/health" >/dev/null 2>&1 && break
  sleep 0.2
done
echo "== server up (a local server on wss://127.0.0.1:$port)"
"$probe" --config="$work/app-settings.json" ${args[@]+"${args[@]}"}
