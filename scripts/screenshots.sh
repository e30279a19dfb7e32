#!/usr/bin/env bash
# Photographs the screens under Xvfb (the real window, OpenGL) at three phone
# shapes, 16:9, 19.5:9 and 20:9, into docs/screenshots. Not part of the tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/build.sh full
out=${1:-docs/screenshots}
mkdir -p "$out"
for size in 540x960 540x1170 540x1200; do
  VERDANO_SCENE_WINDOW=$size VERDANO_SCREENSHOT_DIR="$out" VERDANO_SCREENSHOT_SUFFIX="-$size" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1400x24" build/full/tests/scene/scene_tests
done
ls "$out"
