#!/usr/bin/env bash
# The fonts shipped inside the app, copied unchanged from Debian packages:
# Roboto (text, with full Cyrillic) and Material Icons (buttons).
set -euo pipefail
out=${1:?usage: fonts.sh OUT_DIR}
mkdir -p "$out"
roboto=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF
icons=/usr/share/fonts/truetype/material-design-icons-iconfont
for f in "$roboto/Roboto-Regular.ttf" "$roboto/Roboto-Bold.ttf" "$icons/MaterialIcons-Regular.ttf"; do
  [[ -f $f ]] || { echo "missing $f (see scripts/deps/assets.apt)" >&2; exit 1; }
  install -m 644 "$f" "$out/"
done
