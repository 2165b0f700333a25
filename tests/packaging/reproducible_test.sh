#!/usr/bin/env bash
# Two builds of one commit give the same .deb, byte for byte: the source's last commit is cloned twice, into
# folders of different names and depths, and `make package` builds each clone from nothing, the two under
# different umasks (077 and 002, the clone made under it too), time zones and locales; the two .debs are
# compared, and on a difference the members and files that differ are named. Every entry has the mode Debian
# gives it whatever the umask: folders 0755, the three programs 0755, other files 0644, all owned by root.
# Lintian passes the .deb with no error or warning. Uncommitted changes in the source are not part of the
# commit and so not of the test.
# Usage: reproducible_test.sh SOURCE_DIR
set -uo pipefail
. "$(dirname "$0")/common.sh"
source_dir=$1
for tool in git make cmake cpack dpkg-deb lintian; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done
commit=$(git -C "$source_dir" rev-parse HEAD) || { echo "FAIL: $source_dir is not a git checkout"; exit 1; }
[ -z "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ] ||
  echo "note: $source_dir has uncommitted changes; the test builds the commit $commit"

work=$(mktemp -d "${TMPDIR:-/tmp}/pellarin-reproducible-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
debs=()
# Each build: a folder, a umask, a time zone and a locale.
builds=("one|077|UTC|C" "second/and a deeper one|002|Pacific/Chatham|C.UTF-8")
for build in "${builds[@]}"; do
  IFS='|' read -r clone mask zone locale <<<"$build"
  dir="$work/$clone/pellarin"
  mkdir -p "$(dirname "$dir")"
  (umask "$mask" && git clone -q --no-hardlinks "$source_dir" "$dir" && git -C "$dir" checkout -q "$commit") ||
    { echo "FAIL: cannot clone $source_dir"; exit 1; }
  # A build as a packager starts it: no compiler cache of this machine's, the environment's build settings left out,
  # and none of the make that runs the suite (its MAKEFLAGS would hand SANITIZE=1 or WERROR=1 down to the package).
  if ! (umask "$mask" && env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER -u SOURCE_DATE_EPOCH \
       -u CMAKE_FLAGS -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u SANITIZE -u WERROR -u LANGUAGE \
       TZ="$zone" LC_ALL="$locale" LANG="$locale" make -C "$dir" package JOBS=2) >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    echo "FAIL: make package in $dir"
    exit 1
  fi
  deb=$(ls "$dir"/build-package/pellarin_*.deb 2>/dev/null | head -n1)
  [ -f "$deb" ] || { echo "FAIL: make package made no .deb in $dir/build-package"; exit 1; }
  debs+=("$deb")
done
pass "make package built $(basename "${debs[0]}") in two clones (umask 077 and 002)"
check "make package built no test" test ! -e "$work/one/pellarin/build-package/tests"
check "nor pellarin-data" test ! -e "$work/one/pellarin/build-package/pellarin-data"

if cmp -s "${debs[0]}" "${debs[1]}"; then
  pass "the two .debs are the same, byte for byte"
else
  fail "the two .debs differ"
  for i in 0 1; do mkdir -p "$work/x$i" && dpkg-deb -R "${debs[$i]}" "$work/x$i"; done
  diff -r "$work/x0" "$work/x1" | head -n 20
  diff <(dpkg-deb -c "${debs[0]}") <(dpkg-deb -c "${debs[1]}") | head -n 20
fi
# The modes: whatever the umask, the ones dh_fixperms gives.
for i in 0 1; do
  bad=$(dpkg-deb -c "${debs[$i]}" | awk '
    { mode = $1; owner = $2; path = $6 }
    owner != "root/root" { print; next }
    mode ~ /^d/ { if (mode != "drwxr-xr-x") print; next }
    path ~ /^\.\/usr\/(games\/pellarin|games\/pellarin-picture|lib\/games\/pellarin\/pellarin)$/ {
      if (mode != "-rwxr-xr-x") print; next }
    mode != "-rw-r--r--" { print }')
  check "${builds[$i]%%|*}: every folder 0755, program 0755, file 0644, owned by root${bad:+ (got: $bad)}" test -z "$bad"
  check "${builds[$i]%%|*}: the programs are there and 0755" test "$(dpkg-deb -c "${debs[$i]}" | grep -cE '^-rwxr-xr-x .*/(pellarin|pellarin-picture)$')" -eq 3
  control=$(dpkg-deb --ctrl-tarfile "${debs[$i]}" | tar -tv | awk '$1 !~ /^d/ && $1 != "-rw-r--r--"')
  check "${builds[$i]%%|*}: the control members are 0644${control:+ (got: $control)}" test -z "$control"
done
epoch=$(git -C "$source_dir" log -1 --format=%ct "$commit")
dates=$(TZ=UTC dpkg-deb -c "${debs[0]}" | awk '{ print $4 " " $5 }' | sort -u)
check "every file is dated by the last commit ($(date -u -d "@$epoch" '+%Y-%m-%d %H:%M'); got: $dates)" \
  test "$dates" = "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')"
if out=$(lintian --allow-root --fail-on error,warning "${debs[0]}" 2>&1); then pass "lintian --fail-on error,warning"
else fail "lintian --fail-on error,warning: $out"; fi
finish
