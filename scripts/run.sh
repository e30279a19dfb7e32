#!/usr/bin/env bash
# Builds everything, starts a local game server (SQLite, TLS on a certificate
# made for 127.0.0.1) and the game connected to it, in a phone-shaped window.
#   bash scripts/run.sh                  the first device
#   bash scripts/run.sh --second-device  another device on the same server
# Other arguments go to the game (--window=WxH, --silent).
# Everything local lives in build/local (VERDANO_LOCAL_DIR): the database, the
# certificates, the client credential and each device's data.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
device=device1
args=()
for a in "$@"; do
  if [ "$a" = --second-device ]; then device=device2; else args+=("$a"); fi
done

bash scripts/build.sh full
server=build/full/server/main/verdano-server
game=build/full/src/main/verdano
local_dir=${VERDANO_LOCAL_DIR:-$top/build/local}
mkdir -p "$local_dir"

[ -f "$local_dir/tls/ca.pem" ] || bash server/main/make-local-cert.sh "$local_dir/tls" >/dev/null
if [ ! -f "$local_dir/client-secret" ]; then
  (umask 077; head -c 24 /dev/urandom | base64 > "$local_dir/client-secret")
fi
secret=$(head -n 1 "$local_dir/client-secret")
cat > "$local_dir/app-settings.json" <<JSON
{
  "connection": {
    "endpoint": "wss://127.0.0.1:8443/socket.io/",
    "clientId": "verdano-app",
    "clientSecret": "$secret",
    "caFile": "$local_dir/tls/ca.pem"
  }
}
JSON
chmod 600 "$local_dir/app-settings.json"

# The push broker beside the server (loopback, anonymous: development only),
# unless one already listens; and the local identity provider's key.
idp=build/full/tools/idp/verdano-idp
"$idp" "$local_dir/idp" >/dev/null
if ! (exec 3<>/dev/tcp/127.0.0.1/1883) 2>/dev/null; then
  mosquitto -p 1883 >"$local_dir/mosquitto.log" 2>&1 &
  broker_pid=$!
  trap 'kill "$broker_pid" 2>/dev/null || true' EXIT
  echo "local push broker on 127.0.0.1:1883"
fi

# One server for every device: start it unless it already answers.
if ! curl -fsk --max-time 2 https://127.0.0.1:8443/health >/dev/null 2>&1; then
  words=assets/WordLists
  [ -d assets/meanings ] && words="$words:assets/meanings"
  "$server" --bind 127.0.0.1 --port 8080 --tls-port 8443 \
    --cert "$local_dir/tls/server.pem" --key "$local_dir/tls/server.key" \
    --db-path "$local_dir/verdano.sqlite" --words-dir "$words" \
    --client-id verdano-app --client-secret-file "$local_dir/client-secret" \
    --push-broker 127.0.0.1:1883 \
    --oidc-issuer http://127.0.0.1/verdano-idp --oidc-audience verdano-app \
    --oidc-jwks-file "$local_dir/idp/jwks.json" \
    >"$local_dir/server.log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" ${broker_pid:-} 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    curl -fsk --max-time 1 https://127.0.0.1:8443/health >/dev/null 2>&1 && break
    sleep 0.2
  done
  echo "local server on wss://127.0.0.1:8443 (log: $local_dir/server.log)"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the game needs a desktop session (or run this under xvfb-run)."
  exit 0
fi
# Sign-in on this device is the local identity provider's, as the player
# VERDANO_SIGN_IN_NAME (default: the device's name).
"$game" --config="$local_dir/app-settings.json" --data-dir="$local_dir/$device" \
  --settings="$local_dir/$device.ini" --push-broker=127.0.0.1:1883 \
  --idp="$top/$idp" --idp-dir="$local_dir/idp" --sign-in-name="${VERDANO_SIGN_IN_NAME:-Player $device}" \
  ${args[@]+"${args[@]}"}
