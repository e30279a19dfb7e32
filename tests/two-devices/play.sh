#!/usr/bin/env bash
# Two devices play a friend game through our server: starts verdano-server
# (TLS on a certificate for 127.0.0.1, any free port, SQLite in a temporary
# folder, the English word list and meanings), then both device drivers at
# once, and waits for both.
#   play.sh BUILD_TREE OUT_DIR      in one Xvfb (real windows), pictures into OUT_DIR
#   play.sh --offscreen BUILD_TREE  offscreen, no pictures (the ctest)
set -euo pipefail
offscreen=0
if [ "${1:-}" = --offscreen ]; then offscreen=1; shift; fi
build=$(cd "${1:?usage: play.sh [--offscreen] BUILD_TREE [OUT_DIR]}" && pwd)
out=${2:-}
top=$(cd "$(dirname "$0")/../.." && pwd)
server_bin=${VERDANO_SERVER:-$build/server/main/verdano-server}
driver=${TWO_DEVICES_DRIVER:-$build/tests/two-devices/two_devices_driver}
# Offscreen nobody looks: a smaller window renders for less.
window=540x1170
[ $offscreen = 1 ] && window=360x780
[ -x "$server_bin" ] && [ -x "$driver" ] || { echo "build $server_bin and $driver first" >&2; exit 2; }
if [ -n "$out" ]; then
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  rm -f "$out"/[ab]-*.png  # the pictures of an earlier play
fi

tmp=$(mktemp -d /tmp/verdano-two-devices.XXXXXX)
server_pid=
lapse_pid=
cleanup() {
  if [ -n "$lapse_pid" ]; then kill "$lapse_pid" 2>/dev/null || true; fi
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

bash "$top/server/main/make-local-cert.sh" "$tmp/tls" >/dev/null
(umask 077; head -c 24 /dev/urandom | base64 > "$tmp/client-secret")
mkdir -p "$tmp/words"
ln -s "$top/assets/WordLists/en" "$tmp/words/en"
ln -s "$top/assets/meanings/en_meanings.tsv" "$tmp/words/en_meanings.tsv"

# A manual server clock (from now), so the play can let a turn's deadline lapse.
# The output file exists before the server opens it: the wait below may read
# it first, and a failed read stops the script.
: >"$tmp/server.out"
"$server_bin" --bind 127.0.0.1 --port -1 --tls-port 0 --test-clock-start "$(date +%s)" \
  --cert "$tmp/tls/server.pem" --key "$tmp/tls/server.key" \
  --db-path "$tmp/verdano.sqlite" --words-dir "$tmp/words" \
  --client-id verdano-app --client-secret-file "$tmp/client-secret" \
  >"$tmp/server.out" 2>"$tmp/server.log" &
server_pid=$!
port=
for _ in $(seq 100); do
  # The server may not have opened its output yet.
  port=$(sed -n 's/.*TLS port \([0-9][0-9]*\).*/\1/p' "$tmp/server.out" 2>/dev/null || true)
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then echo "the server did not start:" >&2; cat "$tmp/server.log" >&2; exit 1; fi
echo "server on wss://127.0.0.1:$port"

cat > "$tmp/app-settings.json" <<JSON
{
  "connection": {
    "endpoint": "wss://127.0.0.1:$port/socket.io/",
    "clientId": "verdano-app",
    "clientSecret": "$(head -n 1 "$tmp/client-secret")",
    "caFile": "$tmp/tls/ca.pem"
  }
}
JSON

# The guest asks for a lapsed day (a file in the shared folder) before the save
# the server must refuse; the reference socket.io-client moves the clock.
node_modules=$build/tests/server/node/npm/node_modules
[ -d "$node_modules" ] || bash "$top/tests/server/node/setup.sh" "$build/tests/server/node/npm" >&2
auth="Basic $(printf 'verdano-app:%s' "$(head -n 1 "$tmp/client-secret")" | base64 -w0)"
mkdir -p "$tmp/shared"
(
  while [ ! -e "$tmp/shared/lapse-clock" ]; do sleep 0.2; done
  NODE_PATH=$node_modules node "$top/tests/two-devices/lapse-clock.js" "wss://127.0.0.1:$port" \
    "$tmp/tls/ca.pem" "$auth" "$(cat "$tmp/shared/lapse-clock")" >"$tmp/shared/clock-lapsed.part" 2>"$tmp/lapse.log" &&
    mv "$tmp/shared/clock-lapsed.part" "$tmp/shared/clock-lapsed"
) &
lapse_pid=$!

# Both devices at once; each has its own settings and data, the shared folder
# carries the invite code.
cat > "$tmp/devices.sh" <<SH
set -u
shots=(--window=$window)
[ -n "$out" ] && shots+=(--shots="$out")
"$driver" --role=host --nickname=Amber --device-dir="$tmp/device-a" --config="$tmp/app-settings.json" \
  --shared="$tmp/shared" "\${shots[@]}" >"$tmp/a.log" 2>&1 &
a=\$!
"$driver" --role=guest --nickname=Basil --device-dir="$tmp/device-b" --config="$tmp/app-settings.json" \
  --shared="$tmp/shared" "\${shots[@]}" >"$tmp/b.log" 2>&1 &
b=\$!
# Stopped by the time limit: the devices go too.
trap 'kill \$a \$b 2>/dev/null; exit 1' TERM INT
wait \$a; ra=\$?
wait \$b; rb=\$?
echo "device a: \$ra, device b: \$rb"
[ \$ra -eq 0 ] && [ \$rb -eq 0 ]
SH
status=0
if [ $offscreen = 1 ]; then
  QT_QPA_PLATFORM=offscreen timeout -k 5 170 bash "$tmp/devices.sh" || status=$?
else
  QT_QPA_PLATFORM=xcb timeout -k 5 170 xvfb-run -a -s "-screen 0 1280x1400x24" bash "$tmp/devices.sh" || status=$?
fi
# The server's stored game: finished, with the final scores both result
# cards showed, and every joker either device laid kept as a joker cell (so
# the stored scores counted it 0).
if [ $status -eq 0 ]; then
  python3 - "$tmp/verdano.sqlite" "$tmp/shared" <<'PY' || status=$?
import json, pathlib, sqlite3, sys
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
games = db.execute("SELECT state, score1, score2, record FROM games").fetchall()
assert len(games) == 1, f"the server holds {len(games)} games, not the one played"
state, score1, score2, record = games[0]
assert state == "finished", f"the stored game is {state}"
stored_jokers = set(json.loads(record).get("jokerCells") or [])
laid = set()
for device in ("Amber", "Basil"):
    scores, jokers = (pathlib.Path(sys.argv[2]) / f"{device}.result").read_text().rsplit(" ", 1)
    shown = [int(s) for s in scores.split()]
    assert shown == [score1, score2], f"{device} showed {shown}, the server stored {[score1, score2]}"
    if jokers != "-":
        laid |= {int(c) for c in jokers.split(",")}
assert laid <= stored_jokers, f"jokers laid on {sorted(laid)}, the server keeps {sorted(stored_jokers)}"
print(f"stored game: {score1}:{score2}, joker cells {sorted(stored_jokers) or 'none'} (laid {sorted(laid) or 'none'})")
PY
fi
for d in a b; do
  echo "--- device $d"
  grep -E '^\[|FAILED' "$tmp/$d.log" || true
done
if [ $status -ne 0 ]; then
  echo "--- full logs"; cat "$tmp/a.log" "$tmp/b.log" "$tmp/lapse.log" 2>/dev/null; echo "--- server"; tail -n 40 "$tmp/server.log"
fi
exit $status
