#!/usr/bin/env bash
# The real game on Wayland, under weston's headless backend: it starts natively and maps a top-level window whose
# app_id is the desktop entry's id (WAYLAND_DEBUG=1 prints the requests it sends). No compositor to reach, a dead
# socket, QT_QPA_PLATFORM=wayland without a session and a missing wayland plugin each give one line on standard
# error and exit code 1, never an abort. With both WAYLAND_DISPLAY and DISPLAY set it takes Wayland, and falls
# back on X11 (Xvfb) when the compositor is gone, its X11 instance name the desktop id too.
# Usage: wayland_test.sh GAME DATA_DIR APP_ID
set -uo pipefail
game=$1 data=$2 id=$3
for tool in weston Xvfb xdotool xprop unshare python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done
[ -x "$game" ] || { echo "FAIL: $game is not built"; exit 1; }

# fail, pass, check, finish and wait_for.
. "$(dirname "$0")/../support/checks.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/pellarin-wayland-test.XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$work/run"
cp "$data/graphics" "$data/pellarin.vid" "$work/run/"
unset QT_QPA_PLATFORM QT_QPA_PLATFORM_PLUGIN_PATH QT_PLUGIN_PATH WAYLAND_SOCKET RESOURCE_NAME

weston --backend=headless-backend.so --socket=pellarin-test --no-config >"$work/weston.log" 2>&1 &
pids+=($!)
wait_for 20 test -S "$XDG_RUNTIME_DIR/pellarin-test" || { cat "$work/weston.log"; echo "FAIL: weston did not start"; exit 1; }

# Starts the game in the background with the environment settings given; its output goes to $work/$1.log.
started=
start_game() {
  local log=$1
  shift
  (cd "$work/run" && exec env "$@" "$game") >"$work/$log.log" 2>&1 &
  started=$!
  pids+=("$started")
}
# Ends a game that is still running; true when it was still running.
end_game() {
  kill -0 "$1" 2>/dev/null || return 1
  kill "$1"
  wait "$1" 2>/dev/null
  return 0
}
# The window is mapped once a buffer was attached and committed to the surface made a top-level. WAYLAND_DEBUG
# names an object interface@id up to libwayland 1.22 (Debian 12) and interface#id from 1.23 on (Debian 13).
object='[@#][0-9]*'
mapped() { grep -q "xdg_toplevel$object\\.set_app_id" "$1" && grep -q "wl_surface$object\\.attach(wl_buffer[@#]" "$1" &&
  grep -q "xdg_toplevel$object\\.configure(" "$1"; }

# ---- Natively on Wayland -----------------------------------------------------------------------------------
start_game native -u DISPLAY WAYLAND_DISPLAY=pellarin-test WAYLAND_DEBUG=1
game_pid=$started
check "on Wayland: the game maps a top-level window" wait_for 30 mapped "$work/native.log"
check "its app_id is the desktop entry's id, $id" grep -qF "set_app_id(\"$id\")" "$work/native.log"
check "its title is Pellarin" grep -qF 'set_title("Pellarin")' "$work/native.log"
check "and it is still running, with no error box" bash -c \
  'kill -0 "$1" && ! grep -q "Application Error" "$2"' _ "$game_pid" "$work/native.log"
end_game "$game_pid"

# ---- No display to open: one line, exit 1 ---------------------------------------------------------------------
# A socket that nothing listens on any more, as a compositor that crashed leaves it.
python3 -c 'import socket, sys; s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.close()' "$XDG_RUNTIME_DIR/dead-0"
# Qt's platform plugins without the wayland ones, bound over Qt's own folder in a mount namespace of the test's.
plugins=$(dirname "$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' -print -quit)")
mkdir "$work/platforms"
cp "$plugins"/libqxcb.so "$plugins"/libqoffscreen.so "$work/platforms/"
hide_wayland_plugin() { unshare --map-root-user --mount sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' _ \
  "$work/platforms" "$plugins" "$@"; }

no_display() {
  local name=$1 words=$2
  shift 2
  local out code
  out=$( (cd "$work/run" && "$@") 2>&1); code=$?
  check "$name: exit code 1 (got $code; 134 is an abort)" test "$code" -eq 1
  check "$name: one line on standard error (got: $out)" test "$(printf '%s\n' "$out" | wc -l)" -eq 1
  check "$name: it says '$words'" grep -qF -- "$words" <<<"$out"
  check "$name: and that Pellarin needs a desktop" grep -qF "Pellarin needs a graphical desktop" <<<"$out"
}
no_display "no compositor by that name" "cannot reach the Wayland compositor at $XDG_RUNTIME_DIR/nobody-0: no such socket" \
  env -u DISPLAY WAYLAND_DISPLAY=nobody-0 "$game"
no_display "a dead socket" "cannot reach the Wayland compositor at $XDG_RUNTIME_DIR/dead-0: no compositor listens there" \
  env -u DISPLAY WAYLAND_DISPLAY=dead-0 "$game"
no_display "QT_QPA_PLATFORM=wayland with no session" "cannot reach the Wayland compositor at $XDG_RUNTIME_DIR/wayland-0" \
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland "$game"
no_display "no XDG_RUNTIME_DIR" "XDG_RUNTIME_DIR is not set" \
  env -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=pellarin-test "$game"
check "the namespace hides the wayland plugin from Qt's folder" \
  hide_wayland_plugin sh -c 'test -e "$1/libqxcb.so" && ! ls "$1" | grep -q wayland' _ "$plugins"
no_display "no wayland plugin, a live compositor" "\"wayland\" platform plugin is not installed (Debian package qt6-wayland)" \
  hide_wayland_plugin env -u DISPLAY WAYLAND_DISPLAY=pellarin-test "$game"
no_display "no wayland plugin, QT_QPA_PLATFORM=wayland and an empty plugin path" "\"wayland\" platform plugin is not installed" \
  hide_wayland_plugin env -u DISPLAY QT_QPA_PLATFORM=wayland QT_QPA_PLATFORM_PLUGIN_PATH="$work/run" \
  QT_PLUGIN_PATH="$work/run" WAYLAND_DISPLAY=pellarin-test "$game"

# ---- Both sessions: Wayland first, X11 when the compositor is gone ---------------------------------------------
Xvfb -displayfd 5 -screen 0 800x600x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 20 test -s "$work/display" || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
x=":$(head -n1 "$work/display")"
start_game both DISPLAY="$x" WAYLAND_DISPLAY=pellarin-test WAYLAND_DEBUG=1
game_pid=$started
check "both set: the game maps its window on Wayland" wait_for 30 mapped "$work/both.log"
check "both set: no window on the X display" bash -c '! DISPLAY="$1" xdotool search --name "^Pellarin$" | grep -q .' _ "$x"
end_game "$game_pid"

start_game fallback DISPLAY="$x" WAYLAND_DISPLAY=dead-0
game_pid=$started
visible() { DISPLAY="$x" xdotool search --onlyvisible --name '^Pellarin$' | grep -q .; }
check "a dead compositor with X11 there: the window opens on X11" wait_for 30 visible
window=$(DISPLAY="$x" xdotool search --onlyvisible --name '^Pellarin$' | head -n1)
class=$(DISPLAY="$x" xprop -id "${window:-0}" WM_CLASS 2>&1)
check "its WM_CLASS names the desktop id as the instance ($class)" grep -qF "WM_CLASS(STRING) = \"$id\", \"Pellarin\"" <<<"$class"
check "and nothing on standard error: $(cat "$work/fallback.log")" test ! -s "$work/fallback.log"
check "the game was running until ended" end_game "$game_pid"

finish
