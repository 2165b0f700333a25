#!/usr/bin/env bash
# The installed command `pellarin` and the desktop entry that runs it. Without a display: --help and --version
# print to standard output and exit 0, other arguments are refused. With a stand-in for the program, installed
# under a prefix full of shell metacharacters: which folder the command picks and the reason it gives the game,
# for a table of current folders, XDG_DATA_HOME and HOME, from a terminal and with --menu. Under Xvfb with
# openbox, the real game: from an empty folder it shows the built-in picture, from a folder with a picture of
# its own that one, with only the player's folder filled the player's; started by the desktop entry's Exec= from
# a home folder holding a stray graphics, a stray pellarin.vid or an incomplete player's folder, the player's
# picture when the player's folder is whole, else the built-in one; Alt+C ends it with exit code 0. Which picture
# is shown is read from the screen: a square uncovered by the first jump, compared with the strips.
set -uo pipefail
. "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 game=$3 picture=$4 id=$5
require_game_and_data "$source_dir" "$game" "$picture"
for tool in Xvfb openbox xdotool xprop import convert compare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pellarin-launcher-test.XXXXXX")
work=$(cd "$work" && pwd -P)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  chmod -R u+rwx "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
stage="$work/prefix"
cmake --install "$build_dir" --prefix "$stage" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
command="$stage/games/pellarin"
desktop="$stage/share/applications/$id.desktop"
[ -x "$command" ] || { echo "FAIL: $command is not installed as a program"; exit 1; }

# ---- Without a display ---------------------------------------------------------------------------------
no_display() { env -u DISPLAY -u WAYLAND_DISPLAY "$@"; }
out=$(no_display "$command" --help 2>"$work/err"); code=$?
check "--help exits 0 without a display (got $code)" test "$code" -eq 0
check "--help prints the usage to standard output" grep -q '^Usage: pellarin' <<<"$out"
check "--help names the folders it picks from" bash -c 'grep -q "XDG_DATA_HOME/pellarin" <<<"$1" && grep -qF "$2" <<<"$1"' _ \
  "$out" "$stage/share/pellarin"
check "--help writes nothing to standard error" test ! -s "$work/err"
out=$(no_display "$command" --version 2>"$work/err"); code=$?
check "--version exits 0 without a display (got $code)" test "$code" -eq 0
check "--version prints 'pellarin 1.0' (got '$out')" test "$out" = "pellarin 1.0"
check "--version writes nothing to standard error" test ! -s "$work/err"
for args in "--bogus" "-x" "--help extra" "--menu extra" "--" "graphics"; do
  # shellcheck disable=SC2086 # the row is split into its words on purpose
  out=$(no_display "$command" $args 2>"$work/err"); code=$?
  check "'pellarin $args' is refused with exit code 2 (got $code)" test "$code" -eq 2 -a -z "$out"
  check "'pellarin $args' says why on standard error" grep -q "unexpected argument" "$work/err"
done

# ---- Which folder: a stand-in program under an awkward prefix -------------------------------------------
odd="$work/odd prefix 'q' \$(touch pwned) \`touch pwned\` * -x"
if cmake --install "$build_dir" --prefix "$odd" >"$work/odd.log" 2>&1; then
  pass "installed under '$odd'"
else
  cat "$work/odd.log"
  fail "install under an awkward prefix"
fi
odd_command="$odd/games/pellarin"
# The stand-in prints the folder it runs in, how many arguments it got and the reason it was given.
cat >"$odd/lib/games/pellarin/pellarin" <<'EOF'
#!/bin/sh
pwd -P
echo "$#"
printf '%s\n' "${PELLARIN_FOLDER_REASON-(unset)}"
EOF
odd_data=$(cd "$odd/share/pellarin" && pwd -P)

# A fresh case: a current folder and a home; $1 names the current folder.
case_dir=
new_case() {
  case_dir="$work/case.$1"
  mkdir -p "$case_dir/home" "$case_dir/$2"
}
# Runs the odd command (with $menu, when set, as its argument) from folder $1 with the environment settings that
# follow; prints what the stand-in saw.
menu=
picked() {
  local from=$1
  shift
  (cd "$from" && env -u XDG_DATA_HOME -u PELLARIN_FOLDER_REASON "$@" "$odd_command" $menu)
}
# Checks the folder the game runs in; with $reason set, also that the reason given to the game holds it.
reason=
expect_folder() {
  local name=$1 want=$2
  shift 2
  local got
  got=$(picked "$@" 2>&1)
  want=$(cd "$want" && pwd -P)
  check "$name${menu:+ ($menu)}: runs the game in '$want' with no arguments (got: $got)" \
    test "$(head -n2 <<<"$got")" = "$want"$'\n'0
  if [ -n "$reason" ]; then
    check "$name${menu:+ ($menu)}: tells the game why: '$reason'" grep -qF -- "$reason" <<<"$(sed -n 3p <<<"$got")"
  fi
}
# A whole picture in the player's folder under the home $1.
own_picture() {
  mkdir -p "$1/.local/share/pellarin" && touch "$1/.local/share/pellarin/graphics" "$1/.local/share/pellarin/pellarin.vid"
}

new_case cwd-graphics run
touch "$case_dir/run/graphics"
own_picture "$case_dir/home"
reason='the game was started from a terminal and the current folder holds a "graphics" file'
expect_folder "a current folder with graphics wins over the player's" "$case_dir/run" "$case_dir/run" HOME="$case_dir/home"
reason=

new_case cwd-clip run
touch "$case_dir/run/pellarin.vid"
reason='the current folder holds a "pellarin.vid" file'
expect_folder "a current folder with only pellarin.vid is taken" "$case_dir/run" "$case_dir/run" HOME="$case_dir/home"

reason=
new_case cwd-broken-link run
ln -s "$case_dir/nowhere" "$case_dir/run/graphics"
expect_folder "a dangling graphics link counts: the box will say why" "$case_dir/run" "$case_dir/run" HOME="$case_dir/home"

new_case cwd-folder-named-graphics run
mkdir "$case_dir/run/graphics"
own_picture "$case_dir/home"
expect_folder "a folder named graphics does not count" "$case_dir/home/.local/share/pellarin" "$case_dir/run" \
  HOME="$case_dir/home"

new_case xdg run
mkdir -p "$case_dir/xdg/pellarin" && touch "$case_dir/xdg/pellarin/graphics" "$case_dir/xdg/pellarin/pellarin.vid"
own_picture "$case_dir/home"
expect_folder "XDG_DATA_HOME/pellarin with a picture" "$case_dir/xdg/pellarin" "$case_dir/run" \
  HOME="$case_dir/home" XDG_DATA_HOME="$case_dir/xdg"

new_case default-home run
own_picture "$case_dir/home"
reason='the game was started from a terminal in a folder without a picture, and your own folder holds a picture'
expect_folder "XDG_DATA_HOME unset: ~/.local/share/pellarin" "$case_dir/home/.local/share/pellarin" "$case_dir/run" \
  HOME="$case_dir/home"
expect_folder "XDG_DATA_HOME empty: ~/.local/share/pellarin" "$case_dir/home/.local/share/pellarin" "$case_dir/run" \
  HOME="$case_dir/home" XDG_DATA_HOME=
reason=
mkdir -p "$case_dir/run/rel/pellarin" && touch "$case_dir/run/rel/pellarin/graphics" "$case_dir/run/rel/pellarin/pellarin.vid"
expect_folder "XDG_DATA_HOME relative is ignored" "$case_dir/home/.local/share/pellarin" "$case_dir/run" \
  HOME="$case_dir/home" XDG_DATA_HOME=rel

new_case own-clip-only run
mkdir -p "$case_dir/home/.local/share/pellarin" && touch "$case_dir/home/.local/share/pellarin/pellarin.vid"
reason="holds a \"pellarin.vid\" but no \"graphics\": the installed picture"
expect_folder "a player's folder without graphics: the installed data" "$odd_data" "$case_dir/run" HOME="$case_dir/home"

new_case own-graphics-only run
mkdir -p "$case_dir/home/.local/share/pellarin" && touch "$case_dir/home/.local/share/pellarin/graphics"
reason="your own folder $case_dir/home/.local/share/pellarin holds a \"graphics\" but no \"pellarin.vid\": the installed picture"
expect_folder "a player's folder without its clip counts for nothing: the installed data" "$odd_data" "$case_dir/run" \
  HOME="$case_dir/home"
reason=

new_case nothing run
expect_folder "nothing anywhere: the installed data" "$odd_data" "$case_dir/run" HOME="$case_dir/home"
expect_folder "no HOME: the installed data" "$odd_data" "$case_dir/run" -u HOME
own_picture "$case_dir/run/home"
expect_folder "a relative HOME is ignored" "$odd_data" "$case_dir/run" HOME=home

new_case awkward-names "-n dir 'q' \$(touch pwned)"
touch "$case_dir/-n dir 'q' \$(touch pwned)/graphics"
expect_folder "a current folder named '-n dir ...' with graphics" "$case_dir/-n dir 'q' \$(touch pwned)" \
  "$case_dir/-n dir 'q' \$(touch pwned)" HOME="$case_dir/home"
own="$case_dir/-x data \$(touch pwned) \`touch pwned\` * ?"
mkdir -p "$own/pellarin" && touch "$own/pellarin/graphics" "$own/pellarin/pellarin.vid"
mkdir -p "$case_dir/run/pellarin"
expect_folder "an XDG_DATA_HOME full of metacharacters, CDPATH set" "$own/pellarin" "$case_dir/run" \
  HOME="$case_dir/home" XDG_DATA_HOME="$own" CDPATH="$case_dir/run"

# Started from the menu, in the home folder: whatever lies in the current folder never counts.
menu=--menu
new_case menu-stray-graphics home
touch "$case_dir/home/graphics"
own_picture "$case_dir/home"
reason='the game was started from the menu, and your own folder holds a picture'
expect_folder "a stray graphics in the home folder: the player's folder" "$case_dir/home/.local/share/pellarin" \
  "$case_dir/home" HOME="$case_dir/home"
new_case menu-stray-clip home
touch "$case_dir/home/pellarin.vid"
reason='the game was started from the menu, and your own folder holds no picture: the installed picture'
expect_folder "a stray pellarin.vid in the home folder: the installed data" "$odd_data" "$case_dir/home" HOME="$case_dir/home"
new_case menu-incomplete home
touch "$case_dir/home/graphics" "$case_dir/home/pellarin.vid"
mkdir -p "$case_dir/home/.local/share/pellarin" && touch "$case_dir/home/.local/share/pellarin/graphics"
reason="the game was started from the menu, and your own folder $case_dir/home/.local/share/pellarin holds a \"graphics\" but no"
expect_folder "a whole picture in the home folder and an incomplete player's folder: the installed data" "$odd_data" \
  "$case_dir/home" HOME="$case_dir/home"
new_case menu-xdg run
mkdir -p "$case_dir/xdg/pellarin" && touch "$case_dir/xdg/pellarin/graphics" "$case_dir/xdg/pellarin/pellarin.vid"
touch "$case_dir/run/graphics"
reason=
expect_folder "XDG_DATA_HOME/pellarin with a picture" "$case_dir/xdg/pellarin" "$case_dir/run" \
  HOME="$case_dir/home" XDG_DATA_HOME="$case_dir/xdg"
expect_folder "no HOME" "$odd_data" "$case_dir/run" -u HOME
menu=
check "no name was run as a command (no file 'pwned' anywhere)" test -z "$(find "$work" -name pwned)"

# ---- The real game under Xvfb ----------------------------------------------------------------------------

# A private display: Xvfb picks a free number and writes it to fd 5.
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 20 test -s "$work/display" || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY XDG_DATA_HOME
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# xprop exits 0 also while the property is unset, so look for the window id it names once openbox manages.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for 20 wm_ready || { echo "FAIL: openbox did not start"; exit 1; }
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The first visible window whose name matches; false when there is none.
visible() {
  local ids
  ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) && [ -n "$ids" ] && echo "${ids%%$'\n'*}"
}

# Pictures of their own, made from two photos by the installed pellarin-picture.
strips=("$stage/share/pellarin/graphics")
labels=("built-in")
make_strip() {
  local label=$1 colours=$2 folder=$3
  mkdir -p "$folder"
  convert -size 256x256 "gradient:$colours" "$work/$label.png"
  "$stage/games/pellarin-picture" "$work/$label.png" "$folder/graphics" >"$work/$label.log" 2>&1 ||
    { cat "$work/$label.log"; fail "pellarin-picture made no $label picture"; }
  cp "$stage/share/pellarin/pellarin.vid" "$folder/"
  strips+=("$folder/graphics")
  labels+=("$label")
}
make_strip "folder's own" red-yellow "$work/own-picture"
make_strip "player's" navy-cyan "$work/player-home/.local/share/pellarin"

# Tile 2 of a strip is the picture's piece for square 1.
mae() { compare -metric MAE "$1" "$2" null: 2>&1 | sed -n 's/^[0-9.e+-]* (\([0-9.e+-]*\))$/\1/p'; }
for i in "${!strips[@]}"; do convert "${strips[$i]}" -crop 40x40+80+0 +repage "$work/tile-$i.png"; done

# Starts the command line "$@" from folder $1 with HOME $2 and checks that the game shows the picture
# labelled $3, then closes it with Alt+C.
expect_picture() {
  local from=$1 home=$2 want=$3 name=$4
  shift 4
  (cd "$from" && HOME="$home" exec "$@") >"$work/game.log" 2>&1 &
  local game=$! window
  pids+=("$game")
  if ! wait_for 30 visible '^Pellarin$'; then
    fail "$name: no window 'Pellarin' within 30 s; game output: $(cat "$work/game.log")"
    return
  fi
  window=$(visible '^Pellarin$')
  sleep 1
  check "$name: no 'Application Error' box" bash -c '! xdotool search --onlyvisible --name "^Application Error$" | grep -q .'
  # The first jump, to square 18, uncovers square 1 (board at 40, 32 in the window; squares 40 pixels).
  xdotool mousemove --window "$window" 100 132 sleep 0.1 click 1
  sleep 1
  import -silent -window "$window" "$work/shot.png"
  convert "$work/shot.png" -crop 40x40+40+32 +repage "$work/square-1.png"
  local best=-1 best_d=9 i d report=
  for i in "${!strips[@]}"; do
    d=$(mae "$work/square-1.png" "$work/tile-$i.png")
    report+=" ${labels[$i]}=$d"
    if [ -n "$d" ] && awk -v a="$d" -v b="$best_d" 'BEGIN { exit !(a < b) }'; then best=$i best_d=$d; fi
  done
  check "$name: square 1 shows the $want picture (mean errors:$report)" \
    test "$best" -ge 0 -a "${labels[$best]:-}" = "$want"
  check "$name: and matches it closely ($best_d)" awk -v d="$best_d" 'BEGIN { exit !(d < 0.03) }'
  xdotool windowactivate --sync "$window" key alt+c
  if wait_for 20 bash -c "! kill -0 $game"; then
    wait "$game"
    local code=$?
    check "$name: Alt+C ends the game with exit code 0 (got $code)" test "$code" -eq 0
  else
    fail "$name: the game did not end after Alt+C"
  fi
}

mkdir -p "$work/empty" "$work/empty-home"
expect_picture "$work/empty" "$work/empty-home" "built-in" "from an empty folder" "$command"
expect_picture "$work/own-picture" "$work/player-home" "folder's own" "from a folder with a picture of its own" \
  "$command"
expect_picture "$work/empty" "$work/player-home" "player's" "with only the player's folder filled" "$command"

# The desktop entry: its Exec= run as a desktop does, from the home folder; it has no Path=.
exec_line=$(desktop_value Exec "$desktop")
check "the desktop entry runs the installed command from the menu (Exec=$exec_line)" test "$exec_line" = "$command --menu"
check "the desktop entry sets no Path=" test -z "$(desktop_value Path "$desktop")"
check "the desktop entry's StartupWMClass is the desktop id" test "$(desktop_value StartupWMClass "$desktop")" = "$id"
out=$(desktop-file-validate "$desktop" 2>&1)
check "desktop-file-validate is silent${out:+ (got: $out)}" test $? -eq 0 -a -z "$out"
read -r -a exec_words <<<"$exec_line"
expect_picture "$work/player-home" "$work/player-home" "player's" "from the desktop entry" "${exec_words[@]}"
# Menu starts from home folders holding what pellarin-picture or a copy may leave there.
home_with() {
  local home=$1
  shift
  mkdir -p "$home"
  cp -r "$work/player-home/.local" "$home/"
  "$@"
}
home_with "$work/home-stray-graphics" cp "$work/own-picture/graphics" "$work/home-stray-graphics/"
expect_picture "$work/home-stray-graphics" "$work/home-stray-graphics" "player's" \
  "from the menu, a stray ~/graphics beside a whole player's folder" "${exec_words[@]}"
mkdir -p "$work/home-stray-clip" && cp "$stage/share/pellarin/pellarin.vid" "$work/home-stray-clip/"
expect_picture "$work/home-stray-clip" "$work/home-stray-clip" "built-in" \
  "from the menu, a stray ~/pellarin.vid and no player's folder" "${exec_words[@]}"
home_with "$work/home-incomplete" cp "$work/own-picture/graphics" "$work/home-incomplete/"
rm "$work/home-incomplete/.local/share/pellarin/pellarin.vid"
expect_picture "$work/home-incomplete" "$work/home-incomplete" "built-in" \
  "from the menu, a stray ~/graphics and a player's folder without its clip" "${exec_words[@]}"

# A current folder with the clip alone is taken as the player's choice: the box says what is missing there.
mkdir "$work/clip-only"
cp "$stage/share/pellarin/pellarin.vid" "$work/clip-only/"
(cd "$work/clip-only" && HOME="$work/player-home" exec "$command") >"$work/clip-only.log" 2>&1 &
pids+=($!)
check "a folder with only the clip: the start-up error box" wait_for 30 visible '^Application Error$'
check "and standard error names that folder and the missing picture" \
  grep -qF "In the folder $work/clip-only: cannot read picture 'graphics': not found" "$work/clip-only.log"
check "and why that folder was played" \
  grep -qF "the game was started from a terminal and the current folder holds a \"pellarin.vid\" file" "$work/clip-only.log"
finish
