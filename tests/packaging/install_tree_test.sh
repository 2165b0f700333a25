#!/usr/bin/env bash
# Installs the build into a staging prefix and checks the tree: exactly the expected files, data as committed,
# icons of their stated sizes, a desktop entry and metainfo that the freedesktop validators accept, the command
# pellarin pointing into this prefix, the licence and changelog in Debian's forms, and an installed
# pellarin-picture that finds the installed faces on its own.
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
for f in games/pellarin lib/games/pellarin/pellarin games/pellarin-picture; do check "$f is executable" test -x "$stage/$f"; done
for f in lib/games/pellarin/pellarin games/pellarin-picture; do
  check "$f has no RUNPATH or RPATH" bash -c '! readelf -dW "$1" | grep -qE "\((RUNPATH|RPATH)\)"' _ "$stage/$f"
done
check "games/pellarin is a POSIX shell script" bash -c 'head -n1 "$1" | grep -qx "#!/bin/sh" && sh -n "$1"' _ "$stage/games/pellarin"
check "games/pellarin runs the program in lib/games/pellarin" grep -qxF "program='$stage/lib/games/pellarin/pellarin'" \
  "$stage/games/pellarin"
check "games/pellarin falls back on the installed data" grep -qxF "installed_data='$stage/share/pellarin'" \
  "$stage/games/pellarin"
for f in graphics pellarin.vid; do check "share/pellarin/$f is data/$f" cmp -s "$source_dir/data/$f" "$stage/share/pellarin/$f"; done
check "README.gz is the player's read-me, packaging/README" cmp -s "$source_dir/packaging/README" \
  <(gzip -dc "$stage/share/doc/pellarin/README.gz")
check "the player's read-me names the digit keys" grep -q "Digits 1 to 8 jump" "$source_dir/packaging/README"
for size in 16 22 24 32 48 64 128 256; do
  icon="$stage/share/icons/hicolor/${size}x${size}/apps/pellarin.png"
  check "icon ${size}x${size} is a PNG of that size" test "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}"
done
check "scalable icon is SVG" grep -q '<svg' "$stage/share/icons/hicolor/scalable/apps/pellarin.svg"

# The launcher.
desktop="$stage/share/applications/$id.desktop"
out=$(desktop-file-validate "$desktop" 2>&1)
check "desktop-file-validate is silent${out:+ (got: $out)}" test $? -eq 0 -a -z "$out"
check "Exec= runs the installed command as the menu starts it" test "$(desktop_value Exec "$desktop")" = "$stage/games/pellarin --menu"
check "no Path=: the command picks the folder" test -z "$(desktop_value Path "$desktop")"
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
homepage=$(sed -n 's/^Homepage: //p' "$source_dir/debian/control")
check "metainfo's homepage is debian/control's ($homepage)" grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo"
check "the developer README names that address as the project's" grep -qF "$homepage" "$source_dir/README.md"
check "metainfo launchable is the launcher" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
check "metainfo has release 1.0 of 2026-12-18" grep -q '<release version="1.0" date="2026-12-18"' "$metainfo"
check "metainfo has an OARS rating" grep -q '<content_rating type="oars-1.1"' "$metainfo"

# The licence in Debian's machine-readable form, its text the one in LICENSE; the changelog in Debian's format.
copyright="$stage/share/doc/pellarin/copyright"
check "copyright is in the DEP-5 format" grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
check "copyright covers every file under Expat (MIT)" bash -c 'grep -qx "Files: \*" "$1" && grep -qx "License: Expat" "$1"' _ "$copyright"
check "copyright names the holders" grep -qx 'Copyright: 2026 The Pellarin developers' "$copyright"
check "LICENSE holds the copyright line" grep -qx 'Copyright (c) 2026 The Pellarin developers' "$source_dir/LICENSE"
# The licence text of the stand-alone License paragraph, unwrapped (one space in front, "." for a blank line).
awk '/^License: Expat$/ { n++; next } n == 2 && /^ / { line = substr($0, 2); print (line == "." ? "" : line) }' \
  "$copyright" >"$work/license-text"
if diff -u <(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE") "$work/license-text"; then
  pass "copyright's licence text is LICENSE's"
else
  fail "copyright's licence text differs from LICENSE (diff above)"
fi
if command -v dpkg-parsechangelog >/dev/null; then
  gzip -dc "$stage/share/doc/pellarin/changelog.gz" >"$work/changelog"
  check "changelog.gz parses, its top entry is version 1.0" test "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = 1.0
else
  fail "dpkg-parsechangelog is missing (scripts/install-deps installs dpkg-dev)"
fi

# The installed man pages render.
for page in pellarin pellarin-picture; do
  err=$(LC_ALL=C.UTF-8 man --warnings -l "$stage/share/man/man6/$page.6.gz" 2>&1 >/dev/null)
  check "man $page renders silently${err:+ (got: $err)}" test -z "$err"
done

# The build's own picture tool, never installed, names the source's clip in its hint, a file that exists, and
# fills the player's folder from the source's data.
mkdir -p "$work/built-tool/out" "$work/built-tool/home"
convert -size 100x100 gradient:red-blue "$work/built-tool/photo.png"
hint=$(cd "$work/built-tool" && HOME="$work/built-tool/home" "$picture" photo.png out/graphics 2>&1)
clip=$(sed -n "s/.*copy the clip beside it (from '\([^']*\)').*/\1/p" <<<"$hint")
check "the build's pellarin-picture names the clip to copy (got: $hint)" test -n "$clip"
check "that clip exists and is the source's data/pellarin.vid ($clip)" test -f "$clip" -a "$clip" -ef "$source_dir/data/pellarin.vid"
if (cd "$work/built-tool" && HOME="$work/built-tool/home" "$picture" photo.png >/dev/null 2>&1); then
  check "the build's pellarin-picture fills the player's folder with the source's clip" \
    cmp -s "$source_dir/data/pellarin.vid" "$work/built-tool/home/.local/share/pellarin/pellarin.vid"
else
  fail "the build's pellarin-picture photo.png failed"
fi

# The installed picture tool takes its faces from the installed graphics when nothing else names them.
mkdir "$work/player"
convert -size 300x200 gradient:navy-orange "$work/player/photo.png"
if out=$(cd "$work/player" && "$stage/games/pellarin-picture" photo.png graphics 2>&1); then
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
  d_command="$work/dest/opt/pellarin-check/games/pellarin"
  check "DESTDIR: Exec= without DESTDIR" test "$(desktop_value Exec "$d_desktop")" = "/opt/pellarin-check/games/pellarin --menu"
  check "DESTDIR: the command names the program without DESTDIR" \
    grep -qxF "program='/opt/pellarin-check/lib/games/pellarin/pellarin'" "$d_command"
  check "DESTDIR: the command names the data without DESTDIR" \
    grep -qxF "installed_data='/opt/pellarin-check/share/pellarin'" "$d_command"
  check "DESTDIR: desktop entry listed in the install manifest" grep -qx "$d_desktop" "$build_dir/install_manifest.txt"
  check "DESTDIR: command listed in the install manifest" grep -qx "$d_command" "$build_dir/install_manifest.txt"
else
  cat "$work/destdir.log"
  fail "DESTDIR install"
fi
finish
