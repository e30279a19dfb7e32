#!/usr/bin/env bash
# Builds every picture, sound and font asset from Debian packages into assets/
# and draws docs/assets-sheet.png for a look at the result. The output is
# committed; run this again after changing anything in tools/assets.
#   tools/assets/build_all.sh [REPO_ROOT]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "${1:-$here/../..}" && pwd)
assets=$root/assets
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

for tool in sox soxi python3 cmake dpkg-query; do
  command -v "$tool" >/dev/null || { echo "missing $tool (see scripts/deps/assets.apt)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "== renderer"
cmake -S "$here/render" -B "$work/render" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/render" -j8 >/dev/null
render() { "$work/render/asset_render" "$@" 2> >(grep -v XDG_RUNTIME_DIR >&2); }

echo "== avatars"
rm -f "$assets"/avatars/avatar_*.png
render avatars "$assets/avatars/manifest.txt" /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf \
  "$assets/avatars" 256

echo "== flags, board, icon"
python3 "$here/draw_svg.py" "$assets" >/dev/null
for f in ua ru en; do
  render svg "$assets/flags/${f}_flag.svg" "$assets/flags/${f}_flag.png" 240 160
done
for svg in "$assets"/board/*.svg; do
  name=$(basename "$svg" .svg)
  size=128
  [[ $name == tile ]] && size=256   # the rack shows tiles larger than the board
  render svg "$svg" "$assets/board/$name.png" $size $size
done
for size in 512 192; do
  render svg "$assets/ui/app_icon.svg" "$assets/ui/app_icon_$size.png" $size $size
done

echo "== sounds"
"$here/sounds.sh" "$assets/sounds"

echo "== fonts and icons"
"$here/fonts.sh" "$assets/fonts"
python3 "$here/icons.py" "$assets/ui/icons.json"

echo "== licences"
python3 "$here/licenses.py" "$assets"

echo "== contact sheet"
list() { local IFS=,; echo "$*"; }
mkdir -p "$root/docs"
render sheet "$root/docs/assets-sheet.png" \
  "Avatars (index)=$(list "$assets"/avatars/avatar_*.png)" \
  "Flags=$(list "$assets"/flags/*.png)" \
  "Board and tiles=$(list "$assets"/board/*.png)" \
  "Tile tints (applied, last turn, in progress)=$(list "$assets"/board/tile.png{@#FBFF00FF,@#63FAFFFF,@#FFC300FF})" \
  "App icon=$assets/ui/app_icon_512.png"
du -sh "$assets"/{avatars,flags,board,ui,sounds,fonts}
