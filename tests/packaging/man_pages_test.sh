#!/usr/bin/env bash
# The man pages: groff and man render them without a warning, and each has the sections a reader looks for.
set -uo pipefail
. "$(dirname "$0")/common.sh"
source_dir=$1  # packaging/ in the source tree
built_dir=$2   # packaging/ in the build tree, with the compressed pages

export LC_ALL=C.UTF-8 MANWIDTH=80
for page in pellarin.6 pellarin-picture.6; do
  src="$source_dir/$page"
  warnings=$(groff -man -Tutf8 -ww -z "$src" 2>&1)
  check "$page: groff -ww reports nothing${warnings:+ (got: $warnings)}" test -z "$warnings"
  for form in "$src" "$built_dir/$page.gz"; do
    out=$(man --warnings -E UTF-8 -l "$form" 2>"$built_dir/$page.man-err")
    err=$(cat "$built_dir/$page.man-err")
    check "$form: man --warnings is silent${err:+ (got: $err)}" test -z "$err"
    for section in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
      check "$form: has $section" grep -q "^$section\$" <<<"$out"
    done
  done
  check "$page.gz: is the page itself" cmp -s "$src" <(gzip -dc "$built_dir/$page.gz")
  rm -f "$built_dir/$page.man-err"
done
# The name line that whatis/apropos index.
check "pellarin.6 NAME line" grep -q '^pellarin \\- ' "$source_dir/pellarin.6"
check "pellarin-picture.6 NAME line" grep -q '^pellarin\\-picture \\- ' "$source_dir/pellarin-picture.6"
check "pellarin-picture.6 names the minimum size the tool enforces" grep -q '64\\~\\(mu\\~64' "$source_dir/pellarin-picture.6"
finish
