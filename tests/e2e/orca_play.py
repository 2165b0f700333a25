#!/usr/bin/python3
# End to end with the screen reader itself: Orca and speech-dispatcher beside the real program, what Orca would say checked.
"""Plays Pellarin with Orca listening and checks what Orca says, as a blind player would hear it.

The test runs itself again inside scripts/x-session (Xvfb and openbox), and there starts a private
session bus, the accessibility bus, speech-dispatcher with its dummy output module, Orca with its
debug output in a file (line-buffered, so that every line can be read as soon as Orca writes it),
then the program. It plays the seven-jump game by pressing the reachable squares through AT-SPI
(no key is pressed until the last part) and reads Orca's "SPEECH OUTPUT" lines: after each jump Orca must speak
the new score and at least one square the piece can reach now, by its name; at the end the
end-of-game message; after Play the new game; the help window's name when it opens; and the About
window's e-mail address whole; then a whole tour, its won message, and Play after it. Last the keyboard alone
(xdotool, no pointer): a digit without a square, the repeat key, the seven-jump game by digits read off what
Orca said, and the end-of-game window's title and role when the last digit ends it.

Usage: orca_play.py PROGRAM DATA_DIR TEXTS TOUR
  TEXTS  the program that prints the windows' texts (tests/web's web_texts)
  TOUR   the program that prints the games game/knights_tour.h holds (tests/web's web_tour)
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no byte-code cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reader_play as atspi  # noqa: E402  the session, the buses and the AT-SPI helpers
from screen_reader_play import Failure, check  # noqa: E402

SPEECHD_MODULE = "/usr/lib/speech-dispatcher-modules/sd_dummy"
# "SPEECH OUTPUT: 'text'" and then the voice's settings, {...} or [...], or nothing.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'[ \t]*(?:[{\[][^\n]*)?\n", re.S)


def window_texts(printer):
    """The windows' texts as the program's header holds them: name -> texts in order."""
    out = subprocess.run([printer], capture_output=True, text=True, check=True).stdout
    texts = {}
    for line in out.split("\n")[:-1]:
        name, text = line.split("\t", 1)
        texts.setdefault(name, []).append(text)
    return texts


# The roles Orca 51 speaks alone after a control's name.
ROLE_ALONE = {"button", "push button", "dialog"}


class OrcaSpeech:
    """What Orca would speak, read from its debug file as Orca writes it."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.spoken = []  # every utterance so far, in order
        self.notification = False  # Orca 48 says "notification" on its own, before the notification's text

    def read(self):
        try:
            with open(self.path, errors="replace") as f:
                f.seek(self.offset)
                data = f.read()
                self.offset = f.tell()
        except FileNotFoundError:
            return
        # An utterance may run over several lines (Orca 48 reads a dialog's text with its line breaks, the debug
        # file indenting each further line): it ends at its closing quote before the voice's settings.
        text = self.partial + data
        end = 0
        for match in SPOKEN.finditer(text):
            end = match.end()
            said = re.sub(r"\n\s*", " ", match.group(1))
            if said == "notification":
                self.notification = True
            elif said in ROLE_ALONE and self.spoken:
                # Orca 51 speaks a control's role as an utterance of its own after its name ("Close", "button"):
                # one utterance, "Close button", as Orca 43 and 48 speak it.
                self.spoken[-1] += " " + said
            else:
                # One utterance, "notification TEXT", as Orca 43 speaks it, whichever Orca spoke it.
                self.spoken.append(("notification " if self.notification else "") + said)
                self.notification = False
        rest = text[end:]
        unfinished = rest.rfind("SPEECH OUTPUT: '")
        self.partial = rest[unfinished:] if unfinished >= 0 else rest[rest.rfind("\n") + 1:]

    def mark(self):
        """A place in the speech: what is spoken from now on is after it."""
        self.read()
        return len(self.spoken)

    def since(self, mark):
        self.read()
        return self.spoken[mark:]

    def wait_for(self, mark, predicate, what, timeout=20.0):
        """Waits until an utterance after `mark` satisfies predicate; returns it."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for utterance in self.since(mark):
                if predicate(utterance):
                    return utterance
            atspi.pump_events()
            time.sleep(0.1)
        raise Failure(f"Orca did not speak {what}; it spoke {self.since(mark)[-15:]}")


def write_tools(work, mark):
    """The folder put first on PATH and PYTHONPATH for Orca: a pgrep that sees only this test's processes, and a
    sitecustomize that opens Orca's debug file line-buffered."""
    tools = os.path.join(work, "orca-tools")
    os.mkdir(tools)
    # Orca refuses to start while another process of the user is named orca; it asks pgrep.
    with open(os.path.join(tools, "pgrep"), "w") as f:
        f.write(f"""#!/usr/bin/python3
# pgrep for Orca's check for other screen readers: only the processes of this test count.
import os, subprocess, sys
found = subprocess.run(["/usr/bin/pgrep", *sys.argv[1:]], capture_output=True, text=True).stdout.split()
mine = []
for pid in found:
    try:
        with open(f"/proc/{{pid}}/environ", "rb") as e:
            if b"{atspi.MARK_VARIABLE}={mark}" in e.read().split(b"\\0"):
                mine.append(pid)
    except OSError:
        pass
print("\\n".join(mine))
sys.exit(0 if mine else 1)
""")
    os.chmod(os.path.join(tools, "pgrep"), 0o755)
    with open(os.path.join(tools, "sitecustomize.py"), "w") as f:
        f.write("""# Orca's debug file opened line-buffered, so that each line is on disk once written.
import builtins, os
_debug_file = os.environ.get("PELLARIN_ORCA_DEBUG_FILE")
_open = builtins.open
def _line_buffered_open(file, mode="r", buffering=-1, *args, **kwargs):
    if _debug_file and file == _debug_file and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)
builtins.open = _line_buffered_open
""")
    return tools


def start_speech(session, work):
    """speech-dispatcher with only the dummy output module, on a socket of its own; returns its address. The
    module's sound goes to libao's null driver: the test has no sound card."""
    config = os.path.join(work, "speechd")
    os.makedirs(os.path.join(config, "modules"))
    with open(os.path.join(config, "speechd.conf"), "w") as f:
        f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nAudioOutputMethod "libao"\n')
    home = os.path.join(work, "speechd-home")
    os.mkdir(home)
    with open(os.path.join(home, ".libao"), "w") as f:
        f.write("default_driver=null\n")
    socket = os.path.join(work, "speechd.sock")
    saved = dict(session.env)
    session.env["HOME"] = home
    session.start("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0",
                                        "--config-dir", config, "--communication-method", "unix_socket",
                                        "--socket-path", socket, "--log-dir", work, "--log-level", "3"])
    session.env = saved
    atspi.wait_for(lambda: os.path.exists(socket), "speech-dispatcher's socket")
    return "unix_socket:" + socket


def start_orca(session, work, mark, speech_address):
    debug_file = os.path.join(work, "orca-debug.txt")
    tools = write_tools(work, mark)
    home = os.path.join(work, "home")
    prefs = os.path.join(home, "orca")
    os.makedirs(prefs)
    env = dict(session.env)
    env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_DATA_HOME": os.path.join(home, ".local", "share"), "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                "GSETTINGS_BACKEND": "memory", "SPEECHD_ADDRESS": speech_address,
                "PATH": tools + os.pathsep + env.get("PATH", "/usr/bin:/bin"),
                "PYTHONPATH": tools, "PELLARIN_ORCA_DEBUG_FILE": debug_file})
    saved = session.env
    session.env = env
    try:
        orca = session.start("orca", ["/usr/bin/python3", "/usr/bin/orca", "--user-prefs", prefs, "--debug",
                                      "--debug-file", debug_file])
    finally:
        session.env = saved
    speech = OrcaSpeech(debug_file)
    # Orca says so once it is up and speaking.
    speech.wait_for(0, lambda u: "Screen reader on" in u, "that it is on", timeout=60)
    # Orca 43 listens for the programs' events before it says so, Orca 48 only after: the events sent before it
    # listens never reach it, so a key pressed in between moves the focus unheard.
    heard = set()

    def listening():
        heard.clear()
        heard.update(events_listened_for(session.env["DBUS_SESSION_BUS_ADDRESS"], orca.pid))
        return ORCA_HEARS <= heard
    try:
        atspi.wait_for(listening, "Orca to listen for the events it presents", timeout=60)
    except Failure as error:
        raise Failure(f"{error}: it listens for {sorted(heard)}, not for {sorted(ORCA_HEARS - heard)}") from None
    return speech


# The events the Orca tests need Orca to hear, as the registry names them: focus, names, the live regions' text,
# and windows.
ORCA_HEARS = {"Object:StateChanged:Focused", "Object:PropertyChange:AccessibleName", "Object:TextChanged:Insert",
              "Object:ChildrenChanged:Add", "Window:Activate:"}


def events_listened_for(session_bus, pid):
    """The event types the process `pid` listens for, as the accessibility bus's registry lists them."""
    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib

    def connect(address):
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)

    def call(bus, name, path, interface, method, args=None):
        return bus.call_sync(name, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 5000, None).unpack()

    session = connect(session_bus)
    [address] = call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")
    bus = connect(address)
    try:
        [listeners] = call(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                           "GetRegisteredEvents")
        owners = {}
        for name, _ in listeners:
            if name not in owners:
                [owners[name]] = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)))
        return {event for name, event in listeners if owners[name] == pid}
    finally:
        bus.close_sync(None)
        session.close_sync(None)


def spoken_cell_names(utterances):
    """The reachable squares an announcement names, each after the digit that jumps there ("2: Cell 18, row 3, column 2")."""
    return [m.group(0) for u in utterances for m in re.finditer(r"[1-8]: Cell \d+, row \d, column \d\b", u)]


def play(program, run, session, speech, texts, tour, shortest, play_caption):
    import pyatspi

    desktop = pyatspi.Registry.getDesktop(0)
    mark = speech.mark()
    session.start("pellarin", [program], cwd=run)

    def app_root():
        for app in desktop:
            if app is not None and (app.name or "").lower().startswith("pellarin"):
                return app
        return None

    app = atspi.wait_for(app_root, "Pellarin on the accessibility bus")
    main = atspi.find(app, lambda a: a.getRole() == pyatspi.ROLE_FRAME and a.name == "Pellarin"
                      and a.getState().contains(pyatspi.STATE_SHOWING), "the main window")
    speech.wait_for(mark, lambda u: "Pellarin" in u, "the main window's name when it opens")

    cells = {}

    def cell(k):
        if k not in cells:
            cells[k] = atspi.find(main, lambda a: (a.name or "").startswith(f"Cell {k}, "), f"cell {k}")
        return cells[k]

    game = shortest
    for jump, k in enumerate(game, start=1):
        atspi.wait_for(lambda: (cell(k).name or "").endswith(", reachable"), f"cell {k} to be reachable", timeout=10)
        mark = speech.mark()
        atspi.press(cell(k))
        speech.wait_for(mark, lambda u: re.search(rf"\bScore:? {jump}\b", u), f"the score {jump} after jump {jump}")
        if jump < len(game):
            following = game[jump]
            speech.wait_for(mark, lambda u: f"Cell {following}, row" in u,
                            f"the reachable cell {following} after jump {jump}")
            reachable = [n for n in spoken_cell_names(speech.since(mark))]
            check(reachable, f"no reachable square's name was spoken after jump {jump}")
    headline, line = texts["lost"]
    speech.wait_for(mark, lambda u: headline in u and line in u, f"the end-of-game message {headline!r} {line!r}")
    speech.wait_for(mark, lambda u: u.startswith("Pellarin - Finished dialog"),
                    "the end-of-game window's title and role when a Press action ends the game")

    # Play: the new game is announced, the score 0 and the two squares cell 1 reaches.
    play_button = atspi.find(main, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == play_caption,
                             play_caption)
    mark = speech.mark()
    atspi.press(play_button)
    speech.wait_for(mark, lambda u: re.search(r"\bScore:? 0\b", u), "the score 0 after Play")
    speech.wait_for(mark, lambda u: "Cell 18, row" in u or "Cell 11, row" in u, "a reachable square after Play")

    # Help: the window's name is spoken when it opens.
    help_button = atspi.find(main, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "Help", "Help")
    mark = speech.mark()
    atspi.press(help_button)
    speech.wait_for(mark, lambda u: "Pellarin - Help" in u, "the help window's name when it opens")

    # About: it opens with the focus in the e-mail box, whose address Orca reads to its last character.
    about = atspi.find(main, lambda a: a.name == "About Pellarin", "the About picture")
    mark = speech.mark()
    atspi.press(about)
    speech.wait_for(mark, lambda u: u.startswith("About dialog"), "the About window when it opens")
    [email] = texts["Edit1"]
    speech.wait_for(mark, lambda u: email in u, f"the whole e-mail address {email!r}")

    # A whole tour, then Play: the new game changes every square at once, a burst of events in which a
    # screen reader drops what is queued early and skips what has many events behind it.
    for jump, k in enumerate(tour, start=1):
        mark = speech.mark()
        atspi.press(cell(k))
        speech.wait_for(mark, lambda u: u.startswith(f"notification Score: {jump}."), f"the score {jump} in the tour")
    headline, line = texts["won"]
    speech.wait_for(mark, lambda u: headline in u and line in u, f"the won game's message {headline!r} {line!r}")
    speech.wait_for(mark, lambda u: u.startswith("Pellarin - Finished dialog"),
                    "the end-of-game window's title and role after the tour, with the window still open")
    # A push button's role is "push button" in Orca 43, "button" in Orca 48.
    speech.wait_for(mark, lambda u: re.search(r"\bOK (push )?button\b", u), "the end-of-game window's OK after the tour")
    mark = speech.mark()
    atspi.press(play_button)
    speech.wait_for(mark, lambda u: re.search(r"\bScore:? 0\b", u), "the score 0 after Play after a whole tour")

    play_by_keys(session, speech, shortest)


def play_by_keys(session, speech, shortest):
    """The keyboard alone, as a blind player plays: the main window made active, then one digit a jump, each read
    off the last announcement ("2: Cell 18, row 3, column 2"); a digit without a square, the repeat key, and the
    end-of-game window's title and role when a digit ends the game."""
    def key(name):
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], env=session.env, check=True)

    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Pellarin$"], env=session.env,
                           capture_output=True, text=True).stdout.split()
    check(found, "no visible main window for the keys")
    mark = speech.mark()
    subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], env=session.env, check=True)
    speech.wait_for(mark, lambda u: u.startswith("Pellarin frame"), "the main window when it is made active")

    mark = speech.mark()
    key("9")
    speech.wait_for(mark, lambda u: "No cell for key 9." in u and "Keys 1 to 2 jump." in u,
                    "that key 9 has no square")
    mark = speech.mark()
    key("0")
    announcement = speech.wait_for(mark, lambda u: u.startswith("notification Score: 0. 1: Cell "),
                                   "the turn's announcement again after the repeat key")

    game = shortest
    for jump, k in enumerate(game, start=1):
        digit = re.search(rf"\b([1-8]): Cell {k}, row", announcement)
        check(digit, f"the announcement before jump {jump} gives no key for cell {k}: {announcement!r}")
        mark = speech.mark()
        key(digit.group(1))
        announcement = speech.wait_for(mark, lambda u: u.startswith(f"notification Score: {jump}."),
                                       f"the score {jump} after the digit {digit.group(1)}")
        if jump < len(game):
            check(spoken_cell_names([announcement]), f"no numbered square was spoken after the digit of jump {jump}")
    speech.wait_for(mark, lambda u: u.startswith("Pellarin - Finished dialog"),
                    "the end-of-game window's title and role when a digit ends the game")
    speech.wait_for(mark, lambda u: re.search(r"\bOK (push )?button\b", u),
                    "the end-of-game window's OK after a digit ends the game")


def in_session(work, mark, program, data_dir, texts_printer, tour_printer):
    """Inside the X session: speech-dispatcher and Orca, then the program, played and listened to."""
    def body(session, run):
        speech = start_orca(session, work, mark, start_speech(session, work))
        tour = atspi.printed_game(tour_printer)
        play(program, run, session, speech, window_texts(texts_printer), tour[1:], atspi.printed_game(tour_printer, "--shortest"),
             atspi.button_caption(texts_printer, "BitBtn3"))
    return atspi.run_in_session("orca_play", work, data_dir, body)


def main():
    if len(sys.argv) == 8 and sys.argv[1] == "--in-session":
        return in_session(*sys.argv[2:])
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    program, data_dir, texts_printer, tour_printer = (os.path.abspath(a) for a in sys.argv[1:5])
    for tool, package in (("dbus-daemon", "dbus"), ("orca", "orca"), ("speech-dispatcher", "speech-dispatcher"),
                          ("xdotool", "xdotool")):
        if shutil.which(tool) is None:
            print(f"orca_play: {tool} is missing ({package}; scripts/install-deps)", file=sys.stderr)
            return 1
    for path, package in ((atspi.BUS_LAUNCHER, "at-spi2-core"), (SPEECHD_MODULE, "speech-dispatcher")):
        if not os.access(path, os.X_OK):
            print(f"orca_play: {path} is missing ({package}; scripts/install-deps)", file=sys.stderr)
            return 1
    # The caller's speech-dispatcher is not the test's.
    if atspi.run_x_session("orca_play", __file__, [program, data_dir, texts_printer, tour_printer],
                           left_out=("SPEECHD_ADDRESS",)):
        return 1
    print("orca_play: Orca spoke the score and the reachable squares after every jump, the end, Play, Help, About, "
          "a whole tour and Play after it, and a game by the digits with the end-of-game window's title")
    return 0


if __name__ == "__main__":
    sys.exit(main())
