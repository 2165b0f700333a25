#!/usr/bin/env bash
# The source package as a distribution builds it: the last commit exported with `git archive`, made into a .dsc
# with dpkg-source, and built with `dpkg-buildpackage -us -uc -b` by an unprivileged user in a clean Debian 12
# chroot (mmdebstrap's buildd variant from Debian's archive) that holds only build-essential and the
# Build-Depends. Its .deb must hold the same files with the same modes and the same control fields
# (dependencies included) as the .deb `make package` builds from the same tarball in the same chroot, which
# must print no error for being no git checkout and date every file by the changelog. A -dbgsym package holds
# the programs' debug info. lintian passes the .dsc, the .changes and the .debs with no error or warning.
# Usage: source_package_test.sh SOURCE_DIR [SUITE]
set -uo pipefail
. "$(dirname "$0")/common.sh"
source_dir=$1 suite=${2:-bookworm}
for tool in git mmdebstrap dpkg-source dpkg-deb lintian; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done
[ "$(id -u)" -eq 0 ] || { echo "FAIL: mmdebstrap's chroot needs root here"; exit 1; }
commit=$(git -C "$source_dir" rev-parse HEAD) || { echo "FAIL: $source_dir is not a git checkout"; exit 1; }
[ -z "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ] ||
  echo "note: $source_dir has uncommitted changes; the test builds the commit $commit"

work=$(mktemp -d "${TMPDIR:-/tmp}/pellarin-source-package-test.XXXXXX")
cleanup() {
  # The chroot's mounts are mmdebstrap's own and gone when it ends; make sure before removing the tree.
  if [ -d "$work/root" ] && ! grep -qF " $work/root/" /proc/mounts; then rm -rf "$work"; fi
}
trap cleanup EXIT
version=$(sed -n '1s/^pellarin (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
arch=$(dpkg --print-architecture)
mkdir -p "$work/src/pellarin-$version"
git -C "$source_dir" archive "$commit" | tar -x -C "$work/src/pellarin-$version" ||
  { echo "FAIL: git archive $commit"; exit 1; }
(cd "$work/src" && dpkg-source -b "pellarin-$version") >"$work/dpkg-source.log" 2>&1 ||
  { cat "$work/dpkg-source.log"; echo "FAIL: dpkg-source -b"; exit 1; }
dsc="$work/src/pellarin_$version.dsc"
check "dpkg-source made a native source package (format 3.0 (native))" grep -qx 'Format: 3.0 (native)' "$dsc"

# The chroot: build-essential and apt only (buildd); the build user; then, in the chroot, the source unpacked,
# its Build-Depends installed and the binary packages built; then the packaging tools `make package` asks for,
# and `make package` from a second copy of the same tarball.
build_deps='set -e; cd /build && dpkg-source -x pellarin_'"$version"'.dsc dh >/dev/null
  apt-get -q -y --no-install-recommends build-dep ./dh
  useradd -m builder && chown -R builder /build'
build_deb='cd /build/dh && dpkg-buildpackage -us -uc -b -j2'
make_package='set -e; cd /build && dpkg-source -x pellarin_'"$version"'.dsc make >/dev/null
  cd make && env -u SOURCE_DATE_EPOCH make package JOBS=2'
mkdir -p "$work/root"
start=$(date +%s)
if ! mmdebstrap --variant=buildd --mode=root --skip=cleanup/apt/lists "$suite" "$work/root" \
     --customize-hook='mkdir -p "$1/build" && cp '"$work"'/src/pellarin_'"$version"'.* "$1/build/"' \
     --customize-hook='chroot "$1" sh -c '"'$build_deps'"' >"$1/build/build-deps.log" 2>&1' \
     --customize-hook='chroot "$1" runuser -u builder -- sh -c '"'$build_deb'"' >"$1/build/dpkg-buildpackage.log" 2>&1' \
     --customize-hook='chroot "$1" sh -c '"'$make_package'"' >"$1/build/make-package.log" 2>&1' \
     >"$work/mmdebstrap.log" 2>&1; then
  tail -n 30 "$work/mmdebstrap.log"
  for log in build-deps dpkg-buildpackage make-package; do
    [ -f "$work/root/build/$log.log" ] && { echo "--- $log.log"; tail -n 30 "$work/root/build/$log.log"; }
  done
  echo "FAIL: building in a clean $suite chroot"
  exit 1
fi
echo "note: the chroot and the two builds took $(($(date +%s) - start)) s"
out="$work/root/build"
deb="$out/pellarin_${version}_$arch.deb"
dbgsym="$out/pellarin-dbgsym_${version}_$arch.deb"
changes="$out/pellarin_${version}_$arch.changes"
made=$(ls "$out"/make/build-package/pellarin_*.deb 2>/dev/null | head -n 1)
check "dpkg-buildpackage -b made pellarin_${version}_$arch.deb" test -f "$deb"
check "and pellarin-dbgsym_${version}_$arch.deb" test -f "$dbgsym"
check "and its .changes" test -f "$changes"
check "make package made a .deb from the same tarball" test -n "$made" -a -f "$made"
[ -f "$deb" ] && [ -n "$made" ] || finish

# The same files with the same modes and owners (dpkg-deb -c without sizes and dates; "./" is dpkg's own).
listing() { dpkg-deb -c "$1" | awk '$6 != "./" { $3 = ""; $4 = ""; $5 = ""; print }'; }
if diff -u <(listing "$made") <(listing "$deb") >"$work/listing.diff"; then
  pass "the two .debs hold the same files with the same modes ($(listing "$deb" | wc -l) entries)"
else
  cat "$work/listing.diff"
  fail "the two .debs differ in files or modes (diff above: make package, then dpkg-buildpackage)"
fi
check "every folder is rwxr-xr-x and owned by root" bash -c '! dpkg-deb -c "$1" | awk "/^d/ && (\$1 != \"drwxr-xr-x\" || \$2 != \"root/root\")" | grep -q .' _ "$deb"
for field in Package Version Architecture Maintainer Section Priority Homepage Depends Pre-Depends Recommends \
             Suggests Conflicts Breaks Provides Description; do
  a=$(dpkg-deb -f "$made" "$field") b=$(dpkg-deb -f "$deb" "$field")
  check "$field is the same in both (${b:-none})" test "$a" = "$b"
done
check "Homepage is debian/control's" test "$(dpkg-deb -f "$deb" Homepage)" = \
  "$(sed -n 's/^Homepage: //p' "$source_dir/debian/control")"
check "the .deb has no maintainer scripts" bash -c \
  '! dpkg-deb --ctrl-tarfile "$1" | tar -t | grep -qE "(preinst|postinst|prerm|postrm)$"' _ "$deb"

# The debug symbols: one .debug file for each build id of the two programs.
ids=$(dpkg-deb -f "$dbgsym" Build-Ids)
check "pellarin-dbgsym depends on pellarin (= $version)" test "$(dpkg-deb -f "$dbgsym" Depends)" = "pellarin (= $version)"
check "pellarin-dbgsym names two build ids ($ids)" test "$(wc -w <<<"$ids")" -eq 2
for id in $ids; do
  check "pellarin-dbgsym holds the debug info of $id" bash -c \
    'dpkg-deb -c "$1" | grep -q "usr/lib/debug/.build-id/${2:0:2}/${2:2}.debug$"' _ "$dbgsym" "$id"
done

# make package from a tarball: no complaint about git, every file dated by the changelog's top entry.
check "make package from the tarball printed no git error" bash -c '! grep -iE "fatal|not a git" "$1"' _ \
  "$out/make-package.log"
changelog_date=$(LC_ALL=C date -u -d "$(sed -n 's/^ -- .*>  //p' "$source_dir/debian/changelog" | head -n 1)" '+%Y-%m-%d %H:%M')
dates=$(TZ=UTC dpkg-deb -c "$made" | awk '{ print $4 " " $5 }' | sort -u)
check "its files are dated by the changelog ($changelog_date; got: $dates)" test "$dates" = "$changelog_date"

# lintian, as the archive runs it, on everything the two steps made; then in full, for the report.
if said=$(lintian --allow-root --fail-on error,warning "$dsc" "$changes" "$deb" "$dbgsym" 2>&1); then
  pass "lintian --fail-on error,warning on the .dsc, the .changes and the .debs"
else
  fail "lintian --fail-on error,warning: $said"
fi
echo "lintian --pedantic --info --display-experimental:"
lintian --allow-root --pedantic --info --display-experimental "$dsc" "$changes" "$deb" "$dbgsym" 2>&1 |
  grep -E '^[EWIPXON]: ' | sort -u
finish
