#!/usr/bin/env bash
# Installs the build into a staging prefix and checks the tree: exactly the expected files, data as committed,
# icons of their stated sizes, a launcher and metainfo that the freedesktop validators accept, pointing into
# this prefix, and an installed pellarin-picture that finds the installed faces on its own.
set -uo pipefail
. "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 game=$3 picture=$4 id=$5
require_game_and_data "$source_dir" "$game" "$picture"

work=$(mktemp -d "${TMPDIR:-/tmp}/pellarin-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"
if ! cmake --install "$build_dir" --prefix "$stage" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi

# The tree, file by file.
(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/actual"
expected_files "$id" >"$work/expected"
if diff -u "$work/expected" "$work/actual"; then pass "installed files"; else fail "installed files (diff above)"; fi
for f in bin/pellarin bin/pellarin-picture; do check "$f is executable" test -x "$stage/$f"; done
for f in graphics pellarin.vid; do check "share/pellarin/$f is data/$f" cmp -s "$source_dir/data/$f" "$stage/share/pellarin/$f"; done
check "README.md is the read-me" cmp -s "$source_dir/README.md" "$stage/share/doc/pellarin/README.md"
for size in 16 22 24 32 48 64 128 256; do
  icon="$stage/share/icons/hicolor/${size}x${size}/apps/pellarin.png"
  check "icon ${size}x${size} is a PNG of that size" test "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}"
done
check "scalable icon is SVG" grep -q '<svg' "$stage/share/icons/hicolor/scalable/apps/pellarin.svg"

# The launcher.
desktop="$stage/share/applications/$id.desktop"
out=$(desktop-file-validate "$desktop" 2>&1)
check "desktop-file-validate is silent${out:+ (got: $out)}" test $? -eq 0 -a -z "$out"
check "Exec= runs the installed game" test "$(desktop_value Exec "$desktop")" = "$stage/bin/pellarin"
check "Path= is the installed data folder" test "$(desktop_value Path "$desktop")" = "$stage/share/pellarin"
check "Path= holds graphics and pellarin.vid" test -f "$(desktop_value Path "$desktop")/graphics" -a \
  -f "$(desktop_value Path "$desktop")/pellarin.vid"
check "Icon= names the installed icon" test "$(desktop_value Icon "$desktop")" = pellarin
check "Name= is Pellarin" test "$(desktop_value Name "$desktop")" = Pellarin
check "Categories= has Game" grep -q '^Categories=Game;' "$desktop"

# The AppStream metainfo.
metainfo="$stage/share/metainfo/$id.metainfo.xml"
if out=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1); then pass "appstreamcli validate --no-net"
else fail "appstreamcli validate --no-net: $out"; fi
check "appstreamcli reports no error or warning" bash -c '! grep -qE "^(E|W):" <<<"$1"' _ "$out"
if out=$(appstreamcli validate-tree --no-net "$stage" 2>&1); then pass "appstreamcli validate-tree --no-net"
else fail "appstreamcli validate-tree --no-net: $out"; fi
check "metainfo id is $id" grep -q "<id>$id</id>" "$metainfo"
check "metainfo launchable is the launcher" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
check "metainfo has release 1.0 of 2026-12-18" grep -q '<release version="1.0" date="2026-12-18"' "$metainfo"
check "metainfo has an OARS rating" grep -q '<content_rating type="oars-1.1"' "$metainfo"

# The installed man pages render.
for page in pellarin pellarin-picture; do
  err=$(LC_ALL=C.UTF-8 man --warnings -l "$stage/share/man/man6/$page.6.gz" 2>&1 >/dev/null)
  check "man $page renders silently${err:+ (got: $err)}" test -z "$err"
done

# The installed picture tool takes its faces from the installed graphics when nothing else names them.
mkdir "$work/player"
convert -size 300x200 gradient:navy-orange "$work/player/photo.png"
if out=$(cd "$work/player" && "$stage/bin/pellarin-picture" photo.png graphics 2>&1); then
  pass "installed pellarin-picture runs without --faces"
  check "its strip is 2640 x 40" test "$(identify -format '%m %wx%h' "$work/player/graphics")" = "JPEG 2640x40"
  # Its two faces are the installed strip's (within JPEG loss); the picture's tiles are not.
  convert "$work/player/graphics" -crop 80x40+0+0 +repage "$work/made-faces.png"
  convert "$stage/share/pellarin/graphics" -crop 80x40+0+0 +repage "$work/installed-faces.png"
  convert "$stage/share/pellarin/graphics" -crop 80x40+80+0 +repage "$work/installed-picture.png"
  mae() { compare -metric MAE "$1" "$2" null: 2>&1 | sed -n 's/^[0-9.e+-]* (\([0-9.e+-]*\))$/\1/p'; }
  same=$(mae "$work/made-faces.png" "$work/installed-faces.png")
  other=$(mae "$work/made-faces.png" "$work/installed-picture.png")
  check "compare measured both differences ('$same', '$other')" test -n "$same" -a -n "$other"
  check "its faces are the installed faces (mean error $same)" awk -v d="$same" 'BEGIN { exit !(d < 0.03) }'
  check "a tile pair of the picture is not (mean error $other)" awk -v d="$other" 'BEGIN { exit !(d > 0.03) }'
else
  fail "installed pellarin-picture runs without --faces: $out"
fi

# A DESTDIR install: files under DESTDIR, launcher naming the final place without it.
if DESTDIR="$work/dest" cmake --install "$build_dir" --prefix /opt/pellarin-check >"$work/destdir.log" 2>&1; then
  d_desktop="$work/dest/opt/pellarin-check/share/applications/$id.desktop"
  check "DESTDIR: launcher installed under DESTDIR" test -f "$d_desktop"
  check "DESTDIR: Exec= without DESTDIR" test "$(desktop_value Exec "$d_desktop")" = /opt/pellarin-check/bin/pellarin
  check "DESTDIR: Path= without DESTDIR" test "$(desktop_value Path "$d_desktop")" = /opt/pellarin-check/share/pellarin
  check "DESTDIR: launcher listed in the install manifest" grep -qx "$d_desktop" "$build_dir/install_manifest.txt"
else
  cat "$work/destdir.log"
  fail "DESTDIR install"
fi
finish
