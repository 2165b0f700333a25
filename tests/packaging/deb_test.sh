#!/usr/bin/env bash
# Builds the .deb with CPack into a scratch folder and checks it with dpkg-deb, without installing it: its
# control fields, Depends worked out by dpkg-shlibdeps from the linked libraries, its exact contents, and
# a launcher that points at /usr.
set -uo pipefail
. "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 game=$3 picture=$4 id=$5
require_game_and_data "$source_dir" "$game" "$picture"
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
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
check "Maintainer: Pellarin developers" test "$(field Maintainer)" = "Pellarin developers"
check "Description has a summary and a long text" test "$(field Description | wc -l)" -ge 3

# Dependencies from dpkg-shlibdeps: each library the programs link, with the version it needs.
depends=$(field Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libgcc-s1 libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo; do
  check "Depends on $lib with a minimum version" test "${depends#*"$lib (>= "}" != "$depends" -a \
    "$(tr -d ' ' <<<", $depends" | grep -c ",$lib(>=")" -eq 1
done
check "Depends names no -dev package" bash -c '! grep -q -- "-dev" <<<"$1"' _ "$depends"

# Contents: exactly the installed tree under /usr.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | LC_ALL=C sort >"$work/actual"
expected_files "$id" >"$work/expected"
if diff -u "$work/expected" "$work/actual"; then pass "package contents"; else fail "package contents (diff above)"; fi

dpkg-deb -x "$deb" "$work/root"
desktop="$work/root/usr/share/applications/$id.desktop"
check "launcher Exec=/usr/bin/pellarin" test "$(desktop_value Exec "$desktop")" = /usr/bin/pellarin
check "launcher Path=/usr/share/pellarin" test "$(desktop_value Path "$desktop")" = /usr/share/pellarin
out=$(desktop-file-validate "$desktop" 2>&1)
check "packaged launcher validates${out:+ (got: $out)}" test $? -eq 0 -a -z "$out"
for f in pellarin pellarin-picture; do
  check "usr/bin/$f is a stripped ELF executable" bash -c 'file -b "$1" | grep -q "ELF.*, stripped"' _ "$work/root/usr/bin/$f"
done
check "graphics in the package is data/graphics" cmp -s "$source_dir/data/graphics" "$work/root/usr/share/pellarin/graphics"
check "md5sums cover every file" test "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./md5sums | wc -l)" -eq "$(wc -l <"$work/expected")"
finish
