#!/usr/bin/env bash
# Starts the game the way a desktop does from the installed launcher (its Exec= in its Path=) under Xvfb with
# openbox (scripts/x-session), sees the main window and no error box, closes it with Alt+C and expects exit
# code 0. Then the same command from a folder without data must bring up the start-up error box: the
# launcher's Path= is what lets the game find its files.
set -uo pipefail
. "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 game=$3 picture=$4 id=$5
require_game_and_data "$source_dir" "$game" "$picture"
for tool in Xvfb openbox xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done
# The checks run inside a private X session of their own.
if [ -z "${PELLARIN_LAUNCHER_TEST_IN_SESSION:-}" ]; then
  PELLARIN_LAUNCHER_TEST_IN_SESSION=1 exec "$source_dir/scripts/x-session" -- bash "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pellarin-launcher-test.XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
stage="$work/prefix"
cmake --install "$build_dir" --prefix "$stage" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
desktop="$stage/share/applications/$id.desktop"
exec_line=$(desktop_value Exec "$desktop")
path=$(desktop_value Path "$desktop")
# The launcher's command is a plain program path (no field codes, no quoting needed in a staging prefix).
[[ "$exec_line" =~ ^[A-Za-z0-9/._+-]+$ ]] || { echo "FAIL: unexpected Exec= '$exec_line'"; exit 1; }
[ -d "$path" ] || { echo "FAIL: Path= '$path' is not a folder"; exit 1; }

# Polls a command every 0.1 s for up to $1 seconds; true as soon as it succeeds.
wait_for() {
  local tenths=$(($1 * 10))
  shift
  while [ "$tenths" -gt 0 ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
    tenths=$((tenths - 1))
  done
  return 1
}

export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

# The first visible window whose name matches; false when there is none.
visible() {
  local ids
  ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) && [ -n "$ids" ] && echo "${ids%%$'\n'*}"
}

# From the launcher: the main window, no error box, Alt+C ends it with exit code 0.
(cd "$path" && exec "$exec_line") >"$work/game.log" 2>&1 &
game=$!
pids+=("$game")
if wait_for 30 visible '^Pellarin$'; then
  pass "main window 'Pellarin' shown"
  window=$(visible '^Pellarin$')
  # The tiles are loaded right after the window appears; a missing or bad file would raise the error box.
  sleep 1
  check "no 'Application Error' box" bash -c '! xdotool search --onlyvisible --name "^Application Error$" | grep -q .'
  xdotool windowactivate --sync "$window" key alt+c
  if wait_for 20 bash -c "! kill -0 $game"; then
    wait "$game"
    code=$?
    check "Alt+C ends the game with exit code 0 (got $code)" test "$code" -eq 0
  else
    fail "the game did not end after Alt+C"
  fi
else
  fail "no visible window named 'Pellarin' within 30 s; game output: $(cat "$work/game.log")"
  kill -0 "$game" 2>/dev/null && echo "the game is still running" || echo "the game has ended"
  xwininfo -root -tree | grep -v '(has no name)' | head -n 30
fi

# The same command where there is no data: the start-up error box, so Path= is what finds the data.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && exec "$exec_line") >"$work/game2.log" 2>&1 &
pids+=($!)
check "without the launcher's Path=, the start-up error box shows" wait_for 30 visible '^Application Error$'
finish
