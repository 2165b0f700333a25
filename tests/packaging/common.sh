# Shared by the packaging tests: the expected installed tree, the tree's preconditions, and collecting failures.

# Files an install holds, relative to its prefix, for the given desktop id; sorted as `sort` sorts them. With a
# second word "package", the files of the .deb, which also holds the lintian overrides.
expected_files() {
  local id=$1 kind=${2:-install} size
  {
    echo games/pellarin
    echo games/pellarin-picture
    echo lib/games/pellarin/pellarin
    echo "share/applications/$id.desktop"
    echo share/doc/pellarin/README.gz
    echo share/doc/pellarin/changelog.gz
    echo share/doc/pellarin/copyright
    for size in 16 22 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/pellarin.png"; done
    echo share/icons/hicolor/scalable/apps/pellarin.svg
    [ "$kind" != package ] || echo share/lintian/overrides/pellarin
    echo share/man/man6/pellarin-picture.6.gz
    echo share/man/man6/pellarin.6.gz
    echo "share/metainfo/$id.metainfo.xml"
    echo share/pellarin/Readme.txt
    echo share/pellarin/graphics
    echo share/pellarin/pellarin.vid
  } | LC_ALL=C sort
}

# Stops the test unless the game, the picture tool and the committed data are there to be installed.
require_game_and_data() {
  local source_dir=$1 game=$2 picture=$3 f
  for f in graphics pellarin.vid icons/hicolor/scalable/apps/pellarin.svg; do
    [ -e "$source_dir/data/$f" ] || { echo "FAIL: data/$f is missing from the source tree"; exit 1; }
  done
  [ -x "$game" ] || { echo "FAIL: $game is not built; build before testing"; exit 1; }
  [ -x "$picture" ] || { echo "FAIL: $picture is not built; build before testing"; exit 1; }
}

# fail, pass, check, finish and wait_for.
. "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# The value of a key in the [Desktop Entry] group of a .desktop file.
desktop_value() {
  sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$2"
}
