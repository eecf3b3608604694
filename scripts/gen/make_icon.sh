#!/usr/bin/env bash
# Renders the program's desktop icon, src/app/tarvek.png (256 x 256, clear
# background), from the About picture's scene about_scene.pov: the same
# capped (10,10) tube, square and turned across the picture. Needs povray
# (package povray).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
target="$here/../../src/app/tarvek.png"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A clear background and a square camera turned by 38 degrees, in place of
# the About picture's white background and 4:3 camera (the scene's lines end
# in CR LF).
sed -e 's/^background { <1.0,1.0,1.0> }\r\?$/background { rgbt <1,1,1,1> }/' \
    -e 's/^  angle 98.969 .*$/  angle 80\n  right x up y\n  rotate <0,0,-38>/' \
    "$here/about_scene.pov" > "$work/icon_scene.pov"
if ! grep -q 'rgbt <1,1,1,1>' "$work/icon_scene.pov" || ! grep -q 'rotate <0,0,-38>' "$work/icon_scene.pov"; then
  echo "make_icon.sh: about_scene.pov no longer has the background and camera lines this script changes" >&2
  exit 1
fi

# POV-Ray reads and writes only below a few folders; the scratch folder is one.
(cd "$work" && povray -D +W256 +H256 +A +UA +Iicon_scene.pov +Otarvek.png)
cp "$work/tarvek.png" "$target"
echo "wrote $target"
