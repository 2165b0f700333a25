#!/usr/bin/env bash
# The metainfo template, written without and with a screenshot address: both forms pass appstreamcli's
# validation, and the screenshot block appears exactly when an address is given.
set -uo pipefail
. "$(dirname "$0")/common.sh"
packaging_dir=$1 id=$2 version=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/pellarin-metainfo-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
# example.org is reserved for documentation: a well-formed web address that belongs to no one.
for url in "" "https://example.org/pellarin/screenshot.png"; do
  out="$work/${url:+shot-}$id.metainfo.xml"
  cmake -DPELLARIN_APP_ID="$id" -DPROJECT_VERSION="$version" -DPELLARIN_SCREENSHOT_URL="$url" -DOUT="$out" \
    -P "$packaging_dir/write_metainfo.cmake" || { fail "writing the metainfo for '$url'"; continue; }
  label=${url:-no address}
  if said=$(appstreamcli validate --no-net --explain "$out" 2>&1); then pass "$label: validates"
  else fail "$label: appstreamcli validate --no-net: $said"; fi
  check "$label: no error or warning" bash -c '! grep -qE "^(E|W):" <<<"$1"' _ "$said"
  if [ -n "$url" ]; then
    check "$label: screenshot block with the address" grep -q "<image>$url</image>" "$out"
  else
    check "$label: no screenshot block" bash -c '! grep -q "<screenshots>" "$1"' _ "$out"
  fi
  # The cells take only the mouse: pointing is the one control the game has.
  check "$label: pointing is the one control" \
    bash -c '[ "$(grep -o "<control>[a-z]*</control>" "$1" | tr -d "\n")" = "<control>pointing</control>" ]' _ "$out"
  check "$label: the project's licence is MIT, as LICENSE says" bash -c \
    'grep -q "<project_license>MIT</project_license>" "$1" && head -n1 "$2" | grep -qx "MIT License"' _ "$out" \
    "$packaging_dir/../LICENSE"
  check "$label: version $version" grep -q "<release version=\"$version\" date=\"2026-12-18\"" "$out"
  homepage=$(sed -n 's/^Homepage: //p' "$packaging_dir/../debian/control")
  check "$label: the homepage is debian/control's ($homepage)" grep -qF "<url type=\"homepage\">$homepage</url>" "$out"
  check "$label: the developer is named with an id, not the old developer_name" bash -c \
    'grep -q "<developer id=\"org.pellarin\">" "$1" && grep -q "<name>Pellarin developers</name>" "$1" && ! grep -q "<developer_name>" "$1"' _ "$out"
  # appstream 1.0 (Debian 13) wants both and says nothing more; 0.16 (Debian 12) knows no <developer> yet and
  # says so as information, the one remark allowed.
  others=$(grep -E "^[EWI]:" <<<"$said" | grep -vE "^I: [^ ]+ unknown-tag developer$")
  check "$label: appstreamcli says nothing else${others:+ (got: $others)}" test -z "$others"
done
finish
