#!/usr/bin/env bash
# Builds the .deb with CPack into a scratch folder and checks it without installing it: lintian passes it with
# no error or warning; its control fields, Depends worked out by dpkg-shlibdeps from the linked libraries, its
# exact contents, a desktop entry and command that point at /usr, programs hardened and stripped as Debian's
# own packages are.
set -uo pipefail
. "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 game=$3 picture=$4 id=$5
# 1 when the build carries Debian's hardening flags (the default build); a sanitizer build leaves them out.
hardened=${PELLARIN_HARDENED:-1}
[ "$hardened" = 1 ] || echo "note: this build leaves Debian's hardening flags out (PELLARIN_HARDENED=0); they are not checked"
require_game_and_data "$source_dir" "$game" "$picture"
for tool in cpack dpkg-deb dpkg-shlibdeps file lintian readelf; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pellarin-deb-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! (cd "$build_dir" && cpack -G DEB -B "$work/out" --config "$build_dir/CPackConfig.cmake") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack failed"
  exit 1
fi
arch=$(dpkg --print-architecture)
deb="$work/out/pellarin_1.0_${arch}.deb"
[ -f "$deb" ] || { ls -l "$work/out"; echo "FAIL: no pellarin_1.0_${arch}.deb"; exit 1; }
pass "cpack made $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
check "Package: pellarin" test "$(field Package)" = pellarin
check "Version: 1.0" test "$(field Version)" = 1.0
check "Architecture: $arch" test "$(field Architecture)" = "$arch"
check "Section: games" test "$(field Section)" = games
maintainer=$(field Maintainer)
check "Maintainer '$maintainer' has a name and an address" grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+\.[a-z]+>$' <<<"$maintainer"
check "Description has a summary and a long text" test "$(field Description | wc -l)" -ge 3
control_field() { sed -n "/^$1: /{s/^$1: //p;q}" "$source_dir/debian/control"; }
check "Maintainer is debian/control's" test "$maintainer" = "$(control_field Maintainer)"
check "Homepage is debian/control's ($(field Homepage))" test "$(field Homepage)" = "$(control_field Homepage)"
check "Recommends is debian/control's: qt6-wayland for native Wayland among them ($(field Recommends))" bash -c \
  '[ "$1" = "$2" ] && grep -qw qt6-wayland <<<"$1"' _ "$(field Recommends)" "$(control_field Recommends)"

# Dependencies from dpkg-shlibdeps: each library the programs link, with the version it needs.
depends=$(field Depends)
echo "Depends: $depends"
# Each named by the package that holds the library on the building system, as dpkg-shlibdeps names it: Debian
# 13's 64-bit time transition renamed some (Qt's core library is in libqt6core6 on 12, libqt6core6t64 on 13).
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for so in libc.so.6 libstdc++.so.6 libgcc_s.so.1 libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6 libjpeg.so.62; do
  lib=$(dpkg-query -S "*/$multiarch/$so" 2>/dev/null | sed -n '1s/:.*//p')
  check "Depends on ${lib:-(no package holds $so)}, which holds $so, with a minimum version" test -n "$lib" -a \
    "${depends#*"$lib (>= "}" != "$depends" -a \
    "$(tr -d ' ' <<<", $depends" | grep -c ",$lib(>=")" -eq 1
done
check "Depends names no -dev package" bash -c '! grep -q -- "-dev" <<<"$1"' _ "$depends"

# Contents: exactly the installed tree under /usr.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | LC_ALL=C sort >"$work/actual"
expected_files "$id" package >"$work/expected"
if diff -u "$work/expected" "$work/actual"; then pass "package contents"; else fail "package contents (diff above)"; fi

dpkg-deb -x "$deb" "$work/root"
desktop="$work/root/usr/share/applications/$id.desktop"
check "desktop entry Exec=/usr/games/pellarin --menu" test "$(desktop_value Exec "$desktop")" = "/usr/games/pellarin --menu"
check "desktop entry StartupWMClass is the desktop id" test "$(desktop_value StartupWMClass "$desktop")" = "$id"
check "desktop entry has no Path=" test -z "$(desktop_value Path "$desktop")"
out=$(desktop-file-validate "$desktop" 2>&1)
check "packaged desktop entry validates${out:+ (got: $out)}" test $? -eq 0 -a -z "$out"
command="$work/root/usr/games/pellarin"
check "usr/games/pellarin runs /usr/lib/games/pellarin/pellarin" grep -qx "program='/usr/lib/games/pellarin/pellarin'" "$command"
check "usr/games/pellarin falls back on /usr/share/pellarin" grep -qx "installed_data='/usr/share/pellarin'" "$command"
check "the changelog and copyright sign as the Maintainer" bash -c \
  'gzip -dc "$1/changelog.gz" | grep -qF -- " -- $3  " && grep -qxF "Upstream-Contact: $3" "$1/copyright"' _ \
  "$work/root/usr/share/doc/pellarin" "$work" "$maintainer"
for f in usr/lib/games/pellarin/pellarin usr/games/pellarin-picture; do
  elf="$work/root/$f"
  check "$f is a stripped ELF executable" bash -c 'file -b "$1" | grep -q "ELF.*, stripped"' _ "$elf"
  sections=$(readelf -SW "$elf")
  check "$f has no .comment or .note section, as dh_strip leaves it" bash -c '! grep -qE " \.(comment|note) " <<<"$1"' _ "$sections"
  check "$f is linked with relro" bash -c 'readelf -lW "$1" | grep -q GNU_RELRO' _ "$elf"
  check "$f has no RUNPATH or RPATH" bash -c '! readelf -dW "$1" | grep -qE "\((RUNPATH|RPATH)\)"' _ "$elf"
  [ "$hardened" = 1 ] || continue
  check "$f is linked with bind-now" bash -c 'readelf -dW "$1" | grep -qE "\(FLAGS\).*BIND_NOW|\(BIND_NOW\)"' _ "$elf"
  check "$f has the stack protector" bash -c 'readelf --dyn-syms -W "$1" | grep -q __stack_chk_fail' _ "$elf"
  check "$f calls fortified functions" bash -c 'readelf --dyn-syms -W "$1" | grep -qE "__[a-z_]+_chk@"' _ "$elf"
done

# Lintian, as Debian's archive runs it: no error and no warning (the overrides in the package say why each is
# there); in full, also no tag for hardening, stripping or an unused override.
if out=$(lintian --allow-root --fail-on error,warning "$deb" 2>&1); then pass "lintian --fail-on error,warning"
else fail "lintian --fail-on error,warning: $out"; fi
all=$(lintian --allow-root -I -L +pedantic "$deb" 2>&1)
echo "${all:-lintian -I -L +pedantic: no tags}"
tags="unstripped|binary-has-unneeded-section|unused-override|mismatched-override"
if [ "$hardened" = 1 ]; then tags="hardening-|$tags"; fi
check "lintian shows no tag matching $tags" bash -c \
  '! grep -E "$2" <<<"$1"' _ "$all" "$tags"
check "graphics in the package is data/graphics" cmp -s "$source_dir/data/graphics" "$work/root/usr/share/pellarin/graphics"
check "md5sums cover every file" test "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./md5sums | wc -l)" -eq "$(wc -l <"$work/expected")"
finish
