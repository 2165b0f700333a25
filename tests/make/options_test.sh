#!/usr/bin/env bash
# WERROR=1 and SANITIZE=1 hold for the make command that gives them and for no later one: each run's configure
# sets the build folder's PELLARIN_WERROR and PELLARIN_SANITIZE from its own command line, whatever the cache held.
# Usage: options_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/../support/checks.sh"
src=$1
# Only the rows' own options: none inherited from the make that runs the suite (make test WERROR=1 passes its
# options on in MAKEFLAGS and puts them in its commands' environment).
unset MAKEFLAGS MFLAGS MAKELEVEL MAKEOVERRIDES WERROR SANITIZE
work=$(mktemp -d "${TMPDIR:-/tmp}/pellarin-make-options-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The value the folder's cache holds for an option.
cached() { sed -n "s/^$1:BOOL=//p" "$work/build/CMakeCache.txt"; }

# Each row: the options of one make run, in this order on one build folder, and the cache it must leave.
rows=(
  "WERROR=1|ON|OFF"
  "|OFF|OFF"
  "SANITIZE=1|OFF|ON"
  "WERROR=1 SANITIZE=1|ON|ON"
  "|OFF|OFF"
)
for row in "${rows[@]}"; do
  IFS='|' read -r options werror sanitize <<<"$row"
  # shellcheck disable=SC2086 # the options are words of the command line
  if ! make -C "$src" --no-print-directory configure BUILD="$work/build" $options >"$work/make.log" 2>&1; then
    cat "$work/make.log"
    fail "make configure ${options:-(no options)} ran"
    continue
  fi
  check "make configure ${options:-(no options)}: PELLARIN_WERROR $werror" test "$(cached PELLARIN_WERROR)" = "$werror"
  check "make configure ${options:-(no options)}: PELLARIN_SANITIZE $sanitize" test "$(cached PELLARIN_SANITIZE)" = "$sanitize"
done
finish
