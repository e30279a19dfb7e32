#!/usr/bin/env bash
# Builds everything and starts the game in a phone-shaped window.
# Extra arguments go to the game (--window=WxH, --silent, --data-dir=DIR, --settings=FILE).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/build.sh full
game=build/full/src/main/verdano
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the game needs a desktop session (or run it under xvfb-run)."
  echo "Built: $game"
  exit 0
fi
exec "$game" "$@"
