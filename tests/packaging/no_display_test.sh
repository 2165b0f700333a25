#!/usr/bin/env bash
# A menu start that finds no display: the installed command, run as the desktop entry runs it, ends with 1, its
# one line still reaches standard error, and the player is told the same in a desktop notification, sent over
# the session bus (a private bus here, with a stand-in notification service that records what it is sent). A
# start from a terminal, or one with no session bus, sends none; a start that opens a display sends none.
set -uo pipefail
. "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 game=$3 picture=$4 id=$5
require_game_and_data "$source_dir" "$game" "$picture"
python=/usr/bin/python3
for tool in dbus-daemon gdbus Xvfb; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs dbus, libglib2.0-bin, xvfb)"; exit 1; }
done
"$python" -c 'from gi.repository import Gio' 2>/dev/null || { echo "FAIL: python3-gi is missing (scripts/install-deps installs it)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/pellarin-no-display-test.XXXXXX")
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
stage="$work/prefix"
cmake --install "$build_dir" --prefix "$stage" >"$work/install.log" 2>&1 || { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
command="$stage/games/pellarin"
desktop="$stage/share/applications/$id.desktop"
read -r -a exec_words <<<"$(desktop_value Exec "$desktop")"
check "the desktop entry runs the command with --menu" test "${exec_words[*]}" = "$command --menu"

# The private session bus and, on it, the stand-in for the desktop's notification service: each Notify call
# is written to a file of its own as JSON (app name, summary, body, hints).
mkdir -m 700 "$work/runtime"
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/runtime/bus" --print-address=3 \
  3>"$work/bus-address" >"$work/dbus.log" 2>&1 &
pids+=($!)
wait_for 20 test -s "$work/bus-address" || { cat "$work/dbus.log"; echo "FAIL: dbus-daemon did not start"; exit 1; }
bus=$(head -n 1 "$work/bus-address")
mkdir "$work/notes"
cat >"$work/notifications.py" <<'EOF'
import json, os, sys
from gi.repository import Gio, GLib
XML = """<node><interface name="org.freedesktop.Notifications">
<method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
<arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
<method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
<arg type="s" direction="out"/><arg type="s" direction="out"/></method>
</interface></node>"""
notes, ready = sys.argv[1], sys.argv[2]
count = 0
def call(connection, sender, path, interface, method, params, invocation):
    global count
    if method == "Notify":
        app, _, icon, summary, body, _, hints, _ = params.unpack()
        count += 1
        with open(os.path.join(notes, "%d.json" % count), "w") as f:
            json.dump({"app": app, "icon": icon, "summary": summary, "body": body,
                       "desktop_entry": hints.get("desktop-entry", ""), "urgency": hints.get("urgency", "")}, f)
        invocation.return_value(GLib.Variant("(u)", (count,)))
    else:
        invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "pellarin tests", "1", "1.2")))
def acquired(connection, name):
    open(ready, "w").close()
bus = Gio.DBusConnection.new_for_address_sync(os.environ["BUS"], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
                                              Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
bus.register_object("/org/freedesktop/Notifications", Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], call, None, None)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE, acquired, None)
GLib.MainLoop().run()
EOF
BUS="$bus" "$python" "$work/notifications.py" "$work/notes" "$work/service-ready" >"$work/service.log" 2>&1 &
pids+=($!)
wait_for 20 test -e "$work/service-ready" || { cat "$work/service.log"; echo "FAIL: the stand-in notification service did not start"; exit 1; }

# Runs the command with the words "$@" in a session with no display; $1 names the case.
run_without_display() {
  local name=$1
  shift
  rm -f "$work/notes"/*.json
  (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM \
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" "$@") >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}
mkdir -p "$work/home"
# A field of the one notification recorded since the last run.
note() { "$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$(ls -d "$work/notes"/*.json | head -n 1)" "$1"; }

# From the menu, the session bus found through XDG_RUNTIME_DIR/bus, as a desktop session has it.
run_without_display menu env -u DBUS_SESSION_BUS_ADDRESS "${exec_words[@]}"
check "menu start: exit code 1 (got $(cat "$work/menu.status"))" test "$(cat "$work/menu.status")" -eq 1
line=$(cat "$work/menu.err")
check "menu start: one line on standard error, the game's own ($line)" bash -c \
  '[ "$(wc -l <"$1")" -eq 1 ] && grep -q "^pellarin: no display to open: DISPLAY is not set\." "$1"' _ "$work/menu.err"
check "menu start: exactly one notification" test "$(ls "$work/notes" | wc -l)" -eq 1
if [ -n "$(ls "$work/notes")" ]; then
  check "its summary says Pellarin could not start" test "$(note summary)" = "Pellarin could not start"
  check "its body is the line on standard error, without the program's name" test "$(note body)" = "${line#pellarin: }"
  check "its application is Pellarin, its icon the game's" test "$(note app) $(note icon)" = "Pellarin pellarin"
  check "its desktop-entry hint is the desktop id" test "$(note desktop_entry)" = "$id"
  check "its urgency is critical (2)" test "$(note urgency)" = 2
fi

# A display named but not there: the same, with the game's reason.
run_without_display gone-display env DBUS_SESSION_BUS_ADDRESS="$bus" DISPLAY=:32767 "${exec_words[@]}"
check "DISPLAY=:32767 from the menu: exit code 1" test "$(cat "$work/gone-display.status")" -eq 1
names_display() { [ -n "$(ls "$work/notes")" ] && [[ "$(note body)" == *'cannot open the display ":32767"'* ]]; }
check "and a notification naming that display" names_display

# From a terminal the line is there to be read: no notification. With no session bus: none, and no wait.
run_without_display terminal env DBUS_SESSION_BUS_ADDRESS="$bus" "$command"
check "terminal start: exit code 1, the line on standard error" bash -c \
  '[ "$(cat "$1/terminal.status")" -eq 1 ] && grep -q "^pellarin: no display to open: " "$1/terminal.err"' _ "$work"
check "terminal start: no notification" test -z "$(ls "$work/notes")"
run_without_display no-bus env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/home" "${exec_words[@]}"
check "menu start with no session bus: exit code 1, the line on standard error" bash -c \
  '[ "$(cat "$1/no-bus.status")" -eq 1 ] && grep -q "^pellarin: no display to open: " "$1/no-bus.err"' _ "$work"
check "and no notification" test -z "$(ls "$work/notes")"

# A menu start that opens a display sends nothing and ends as the game does.
Xvfb -displayfd 5 -screen 0 800x600x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 20 test -s "$work/display" || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
rm -f "$work/notes"/*.json
(cd "$work" && exec env -u WAYLAND_DISPLAY DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb \
  DBUS_SESSION_BUS_ADDRESS="$bus" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" "${exec_words[@]}") \
  >"$work/shown.out" 2>&1 &
shown=$!
pids+=($shown)
if wait_for 30 bash -c '[ -n "$(DISPLAY=":$(head -n 1 "$1")" xdotool search --onlyvisible --name "^Pellarin$")" ]' _ "$work/display"; then
  pass "menu start with a display: the window"
  # The command passes a signal that ends it on to the game.
  kill -TERM "$shown"
  if wait_for 20 bash -c "! kill -0 $shown"; then
    wait "$shown"
    code=$?
    check "TERM to the command ends it with the game's status, 143 (got $code)" test "$code" -eq 143
    check "and the game with it" wait_for 20 bash -c '! pgrep -f "^$1" >/dev/null' _ "$stage/lib/games/pellarin/pellarin"
  else
    fail "TERM to the command did not end it"
  fi
else
  fail "menu start with a display: no window; output: $(cat "$work/shown.out")"
fi
check "and no notification" test -z "$(ls "$work/notes")"
finish
