#!/usr/bin/env bash
# make install and make uninstall as a user runs them, in a clone of the last commit with a build folder of its
# own and under umask 077: the install builds only what it installs (no test, no other tool), installs exactly
# the expected files (no lintian overrides) with folders 0755, the programs stripped as the package strips
# them and without RUNPATH; make uninstall then removes every file and every folder the install made, and
# leaves a folder that was there before, and whatever else it holds, alone.
# Usage: install_uninstall_test.sh SOURCE_DIR ID
set -uo pipefail
. "$(dirname "$0")/common.sh"
source_dir=$1 id=$2
for tool in git make cmake readelf file; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done
commit=$(git -C "$source_dir" rev-parse HEAD) || { echo "FAIL: $source_dir is not a git checkout"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/pellarin-install-uninstall-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
umask 077
git clone -q --no-hardlinks "$source_dir" "$work/src" && git -C "$work/src" checkout -q "$commit" ||
  { echo "FAIL: cannot clone $source_dir"; exit 1; }
prefix="$work/prefix"
# A prefix that holds a shared folder with another program's file, and nothing of Pellarin's.
mkdir -p "$prefix/share/applications"
chmod 755 "$work" "$prefix" "$prefix/share" "$prefix/share/applications"
echo "[Desktop Entry]" >"$prefix/share/applications/other.desktop"
(cd "$prefix" && find . | LC_ALL=C sort) >"$work/before"

# As make test runs it: none of the suite's own settings (SANITIZE=1 or WERROR=1) handed down.
run_make() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u SANITIZE -u WERROR -u CMAKE_FLAGS \
    make -C "$work/src" BUILD="$work/build" PREFIX="$prefix" JOBS=2 "$@"
}
if ! run_make install >"$work/install.log" 2>&1; then
  tail -n 40 "$work/install.log"
  echo "FAIL: make install"
  exit 1
fi
pass "make install PREFIX=$prefix"

# Built: the two programs and what they link; no test, no benchmark, no other tool.
built=$(find "$work/build" -type f -perm -u+x -name '*' ! -name '*.sh' ! -path '*/CMakeFiles/*' | sed "s|^$work/build/||" | LC_ALL=C sort)
check "the build made only the two programs (got: $(tr '\n' ' ' <<<"$built"))" test "$built" = $'pellarin\npellarin-picture'
check "no test program was built" test -z "$(find "$work/build/tests" -type f -perm -u+x 2>/dev/null)"

(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | grep -vx share/applications/other.desktop | LC_ALL=C sort) >"$work/actual"
expected_files "$id" >"$work/expected"
if diff -u "$work/expected" "$work/actual"; then pass "installed files, no lintian overrides"; else fail "installed files (diff above)"; fi
bad=$(cd "$prefix" && find . -type d ! -perm 755)
check "every folder is 0755 under umask 077${bad:+ (got: $bad)}" test -z "$bad"
bad=$(cd "$prefix" && find . -type f ! -perm 644 ! -path ./games/pellarin ! -path ./games/pellarin-picture ! -path ./lib/games/pellarin/pellarin ! -path ./share/applications/other.desktop)
check "every other file is 0644${bad:+ (got: $bad)}" test -z "$bad"
for f in games/pellarin games/pellarin-picture lib/games/pellarin/pellarin; do
  check "$f is 0755" test "$(stat -c %a "$prefix/$f")" = 755
done
for f in lib/games/pellarin/pellarin games/pellarin-picture; do
  elf="$prefix/$f"
  check "$f is stripped" bash -c 'file -b "$1" | grep -q "ELF.*, stripped"' _ "$elf"
  check "$f has no .comment or .note section" bash -c '! readelf -SW "$1" | grep -qE " \.(comment|note) "' _ "$elf"
  check "$f has no RUNPATH or RPATH" bash -c '! readelf -dW "$1" | grep -qE "\((RUNPATH|RPATH)\)"' _ "$elf"
done
# The installed game starts far enough to say what it lacks: its libraries are found without a RUNPATH.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/lib/games/pellarin/pellarin" 2>&1)
check "the installed program runs and says it has no display (got: $out)" grep -q "^pellarin: no display to open" <<<"$out"

# Installing again changes nothing that uninstall must know of.
run_make install >"$work/install-again.log" 2>&1 || { tail -n 20 "$work/install-again.log"; fail "make install a second time"; }
if ! run_make uninstall >"$work/uninstall.log" 2>&1; then
  tail -n 40 "$work/uninstall.log"
  fail "make uninstall"
fi
(cd "$prefix" && find . | LC_ALL=C sort) >"$work/after"
if diff -u "$work/before" "$work/after"; then pass "make uninstall leaves the prefix as it was"
else fail "make uninstall leaves more or less than was there before (diff above)"; fi
check "the other program's entry is still there" grep -qx "\[Desktop Entry\]" "$prefix/share/applications/other.desktop"
if run_make uninstall >"$work/uninstall-again.log" 2>&1; then fail "a second make uninstall found something to uninstall"
else check "a second make uninstall says there is nothing to uninstall" grep -q "nothing to uninstall" "$work/uninstall-again.log"; fi
finish
