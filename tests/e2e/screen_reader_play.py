#!/usr/bin/python3
# End to end through the accessibility bus alone: the real program in scripts/x-session, played with pyatspi as a screen reader would.
"""Plays Pellarin through AT-SPI only: no pointer, no keys.

The test runs itself again inside scripts/x-session (Xvfb and openbox), and there starts a private
session bus, the accessibility bus launcher (which starts the accessibility bus and the registry),
then the program with Qt's accessibility bridge on. It finds the cells by their names, presses the
reachable ones, reads the score back, plays a short game to its end, reads the end-of-game window,
presses Play and opens the About window with the About picture. Once the X session has ended it
fails if anything it started, the X server and window manager included, is left running.

Usage: screen_reader_play.py PROGRAM DATA_DIR TEXTS TOUR
  TEXTS  the program that prints the windows' texts and tables (tests/web's web_texts)
  TOUR   the program that prints the games game/knights_tour.h holds (tests/web's web_tour)
"""

import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
X_SESSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "x-session")
# Every process this test starts, and every one those start, carries this mark in its environment.
MARK_VARIABLE = "PELLARIN_SCREEN_READER_TEST"
# The variables of the caller's desktop session that the test's session leaves out.
FOREIGN_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                     "SESSION_MANAGER")


class Failure(Exception):
    pass


def die_with_parent():
    """In a child before exec: it gets SIGTERM when this test ends, even if the test is killed."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGTERM)


def stop_on_sigterm(signum, frame):
    raise Failure(f"stopped by signal {signum}")


def check(condition, what):
    if not condition:
        raise Failure(what)


def printed_game(tour_printer, *options):
    """A game as game/knights_tour.h holds it, printed by web_tour: the whole tour from the corner, or with
    "--shortest" the seven jumps from cell 1 that leave the piece on cell 57 with no cell left to reach."""
    out = subprocess.run([tour_printer, *options], capture_output=True, text=True, check=True).stdout
    return [int(n) for n in out.split()]


def button_caption(texts_printer, name):
    """The main window's button of the row `name` as its caption reads (without the "&" of its key), from the
    layout table (tests/web's web_texts --tables)."""
    out = subprocess.run([texts_printer, "--tables"], capture_output=True, text=True, check=True).stdout
    [form] = [w for w in json.loads(out)["windows"] if w["name"] == "Form1"]
    [row] = [c for c in form["controls"] if c["name"] == name]
    return row["text"].replace("&", "", 1)


def pump_events():
    """Lets pyatspi deliver the events that have come in (it dispatches them from GLib's main context)."""
    if "gi.repository" in sys.modules:
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass


def wait_for(predicate, what, timeout=20.0, step=0.1):
    """Polls predicate until it returns a true value, which it returns; fails after timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        pump_events()
        try:
            value = predicate()
            if value:
                return value
        except Exception as error:  # the bus may not answer yet
            last_error = error
        time.sleep(step)
    raise Failure(f"timed out waiting for {what}" + (f" (last error: {last_error})" if last_error else ""))


def marked_processes(mark):
    """Processes other than this one still running with `mark` in their environment."""
    found = []
    needle = f"{MARK_VARIABLE}={mark}".encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if needle in f.read().split(b"\0"):
                    with open(f"/proc/{entry}/comm") as c:
                        found.append((int(entry), c.read().strip()))
        except OSError:
            continue
    return found


def stop_leftovers(mark):
    """Waits a little for the marked processes to end, then stops those left by their ids; returns them."""
    deadline = time.monotonic() + 5
    while marked_processes(mark) and time.monotonic() < deadline:
        time.sleep(0.1)
    left = marked_processes(mark)
    for pid, _ in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    return left


class Session:
    """The processes the test starts inside the X session, stopped in reverse order."""

    def __init__(self, work):
        self.work = work
        # The X session's environment: its display, the test's mark and runtime folder.
        self.env = dict(os.environ)
        self.children = []

    def start(self, name, args, **kwargs):
        log = open(os.path.join(self.work, name + ".log"), "wb")
        child = subprocess.Popen(args, env=self.env, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                 preexec_fn=die_with_parent, **kwargs)
        log.close()
        self.children.append((name, child))
        return child

    def start_buses(self):
        read_end, write_end = os.pipe()
        self.start("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                   "--print-address=" + str(write_end)], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            address = pipe.readline().strip()
        check(address, "the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # The launcher owns org.a11y.Bus on the session bus and starts the accessibility bus; the
        # registry is started on that bus when first asked for.
        self.start("at-spi-bus-launcher", [BUS_LAUNCHER, "--launch-immediately", "--a11y=1"])

    def stop(self):
        # What the launcher and the buses started themselves (the accessibility bus, the registry)
        # goes when its bus goes; the test's outer process stops whatever is left.
        for name, child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()


def find(root, predicate, what, timeout=20.0):
    import pyatspi
    return wait_for(lambda: pyatspi.findDescendant(root, predicate, breadth_first=True), what, timeout)


def describe(accessible, depth=0, limit=3):
    """The accessible tree below `accessible`, a line for each node, for failure messages."""
    lines = []
    try:
        lines.append("  " * depth + f"{accessible.getRoleName()} {name_of(accessible)!r}")
        if depth < limit:
            for child in accessible:
                if child is not None:
                    lines.extend(describe(child, depth + 1, limit))
    except Exception as error:
        lines.append("  " * depth + f"(unreadable: {error})")
    return lines


def name_of(accessible):
    return accessible.name or ""


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names or "press" in names, f"{name_of(accessible)!r} offers no Press action: {names}")
    index = names.index("Press") if "Press" in names else names.index("press")
    action.doAction(index)


def action_count(accessible):
    try:
        return accessible.queryAction().nActions
    except NotImplementedError:
        return 0


def play(start_program, short_game, play_caption):
    """Listens as a screen reader does, then starts the program with start_program() and plays through the bus,
    the game short_game first."""
    import pyatspi

    desktop = pyatspi.Registry.getDesktop(0)
    # What a screen reader hears: the names announced by name-changed events, and the state changes.
    heard_names = []
    heard_states = []

    def on_name(event):
        heard_names.append(event.any_data if isinstance(event.any_data, str) else name_of(event.source))

    def on_state(event):
        heard_states.append((name_of(event.source), event.type))

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(on_state, "object:state-changed")
    # The listeners are registered before the program starts, as a screen reader is: the program reads the
    # registered events when it joins the bus, while a listener registered later reaches it only some time after
    # (under load, after the first jump), and Qt sends no event that nobody is registered for.
    start_program()

    def app_root():
        for app in desktop:
            if app is not None and name_of(app).lower().startswith("pellarin"):
                return app
        return None

    try:
        app = wait_for(app_root, "Pellarin on the accessibility bus")
    except Failure:
        raise Failure("Pellarin is not on the accessibility bus; it holds:\n" + "\n".join(describe(desktop, limit=1)))

    def frame(title, role=pyatspi.ROLE_FRAME):
        return find(app, lambda a: a.getRole() == role and name_of(a) == title
                    and a.getState().contains(pyatspi.STATE_SHOWING), f"a shown {role} titled {title!r}")

    try:
        main = frame("Pellarin")
    except Failure as error:
        raise Failure(f"{error}; the program's tree:\n" + "\n".join(describe(app, limit=2)))
    cells = {}

    def cell(k):
        if k not in cells:
            prefix = f"Cell {k}, "
            cells[k] = find(main, lambda a: name_of(a).startswith(prefix), f"cell {k}")
        return cells[k]

    def state_of(k):
        return name_of(cell(k)).rsplit(", ", 1)[-1]

    def expect_state(k, state):
        wait_for(lambda: state_of(k) == state, f"cell {k} to read {state!r} (it reads {name_of(cell(k))!r})",
                 timeout=10)

    score = find(main, lambda a: a.getRole() == pyatspi.ROLE_LABEL and name_of(a).startswith("Score: "), "the score")

    def expect_score(n):
        wait_for(lambda: name_of(score) == f"Score: {n}", f"the score to read {n} (it reads {name_of(score)!r})",
                 timeout=10)

    # The first game: the piece on cell 1, cells 11 and 18 reachable, the rest covered.
    check(name_of(cell(18)) == "Cell 18, row 3, column 2, reachable", f"cell 18 reads {name_of(cell(18))!r}")
    expect_state(1, "uncovered")
    expect_state(11, "reachable")
    expect_state(64, "covered")
    expect_score(0)
    # Every square is a push button for its whole life; only a reachable one is enabled.
    for k in (1, 18, 64):
        check(cell(k).getRole() == pyatspi.ROLE_PUSH_BUTTON, f"cell {k} is a {cell(k).getRoleName()}")
    check(cell(18).getState().contains(pyatspi.STATE_SENSITIVE), "the reachable cell 18 is not sensitive")
    check(not cell(64).getState().contains(pyatspi.STATE_SENSITIVE), "the covered cell 64 is sensitive")
    check(action_count(cell(1)) == 0, "the uncovered cell 1 offers an action")
    check(action_count(cell(64)) == 0, "the covered cell 64 offers an action")
    check(action_count(cell(18)) == 1, "the reachable cell 18 does not offer exactly one action")

    def expect_heard(name):
        wait_for(lambda: name in heard_names, f"a name-changed event announcing {name!r} (heard {heard_names[-12:]})",
                 timeout=10)

    # The short game, jump by jump: each press uncovers its cell and counts one more, and the
    # changes are announced as they happen.
    for jump, k in enumerate(short_game, start=1):
        wait_for(lambda: state_of(k) == "reachable", f"cell {k} to be reachable before jump {jump}", timeout=10)
        heard_names.clear()
        heard_states.clear()
        press(cell(k))
        expect_state(k, "uncovered")
        expect_score(jump)
        expect_heard(f"Score: {jump}")
        expect_heard(name_of(cell(k)))
        if jump < len(short_game):
            following = short_game[jump]
            expect_heard(name_of(cell(following)))
            check(name_of(cell(following)).endswith(", reachable"), f"cell {following} is not reachable")
            wait_for(lambda: any(n == name_of(cell(following)) and t.startswith("object:state-changed:")
                                 for n, t in heard_states),
                     f"a state-changed event from cell {following} (heard {heard_states[-12:]})", timeout=10)
        check(action_count(cell(k)) == 0, f"the uncovered cell {k} still offers an action")
        check(cell(k).getRole() == pyatspi.ROLE_PUSH_BUTTON, f"the uncovered cell {k} became a {cell(k).getRoleName()}")
        if jump == 1:
            expect_state(11, "covered")  # the other candidate of cell 1 is covered again
            check(action_count(cell(11)) == 0, "the covered cell 11 still offers an action")

    # The end of the game: no cell is reachable, and the end-of-game window says so.
    finished = frame("Pellarin - Finished", pyatspi.ROLE_DIALOG)
    texts = lambda: [name_of(a) for a in pyatspi.findAllDescendants(finished, lambda a: a.getRole() == pyatspi.ROLE_LABEL)]
    wait_for(lambda: {"No more moves...", "Try playing again...", "7"} <= set(texts()),
             f"the end-of-game texts (it reads {texts()})", timeout=10)
    check(not pyatspi.findDescendant(main, lambda a: name_of(a).endswith(", reachable")),
          "a cell is still reachable after the end of the game")

    # Play: a new game from cell 1, the end-of-game window left open.
    play_button = find(main, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and name_of(a) == play_caption,
                       play_caption)
    press(play_button)
    expect_score(0)
    expect_state(18, "reachable")
    expect_state(57, "covered")
    check(finished.getState().contains(pyatspi.STATE_SHOWING), "Play closed the end-of-game window")

    # The About picture opens the About window.
    about = find(main, lambda a: name_of(a) == "About Pellarin", "the About picture")
    press(about)
    frame("About", pyatspi.ROLE_DIALOG)


def print_logs(work):
    for log in sorted(os.listdir(work)):
        if log.endswith(".log"):
            with open(os.path.join(work, log), errors="replace") as f:
                print(f"--- {log}\n{f.read()[-2000:]}", file=sys.stderr)


def run_in_session(name, work, data_dir, body):
    """Inside the X session: the buses, the program's data files in a folder of their own, then
    body(session, run_folder), with this process on the session bus; 0 when body passed."""
    signal.signal(signal.SIGTERM, stop_on_sigterm)
    session = Session(work)
    failure = None
    try:
        session.start_buses()
        run = os.path.join(work, "run")
        os.mkdir(run)
        for file in ("graphics", "pellarin.vid"):
            shutil.copy(os.path.join(data_dir, file), run)
        session.env.update({"QT_ACCESSIBILITY": "1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        # This process is the screen reader: it joins the same session bus before pyatspi connects.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
        body(session, run)
    except Failure as error:
        failure = str(error)
    except Exception as error:  # pyatspi's and the bus's errors are failures too, with the logs
        failure = f"{type(error).__name__}: {error}"
    finally:
        session.stop()
    if failure:
        print(f"{name}: FAILED: {failure}", file=sys.stderr)
        return 1
    return 0


def run_x_session(name, script, args, left_out=()):
    """Runs `script --in-session WORK MARK ARGS...` inside scripts/x-session; returns the exit code. The X
    session and everything in it carry the mark, the X server and the window manager included, and see none
    of the caller's desktop session (nor the variables in left_out). Afterwards it fails if anything it
    started is left running, and keeps the logs of a failed run."""
    work = tempfile.mkdtemp(prefix=f"pellarin-{name}-")
    mark = uuid.uuid4().hex
    env = {k: v for k, v in os.environ.items() if k not in FOREIGN_VARIABLES + tuple(left_out)}
    env[MARK_VARIABLE] = mark
    env["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)

    # A test stopped from outside (CTest's timeout) still ends the X session, which stops the rest.
    signal.signal(signal.SIGTERM, stop_on_sigterm)
    failure = None
    session = subprocess.Popen([X_SESSION, "--logs", work, "--", sys.executable, os.path.abspath(script),
                                "--in-session", work, mark, *args],
                               env=env, stdin=subprocess.DEVNULL, preexec_fn=die_with_parent)
    try:
        status = session.wait()
        if status != 0:
            failure = f"the play inside the X session ended with status {status}"
    except Failure as error:
        failure = str(error)
        session.terminate()
        session.wait()
    left = stop_leftovers(mark)
    if left:
        failure = (failure + "; " if failure else "") + f"processes left running: {left}"
    if failure:
        print(f"{name}: FAILED: {failure}", file=sys.stderr)
        print(f"{name}: logs kept in {work}", file=sys.stderr)
        print_logs(work)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


def in_session(work, program, data_dir, texts_printer, tour_printer):
    """Inside the X session: the program started, played through the bus."""
    def body(session, run):
        started = []
        play(lambda: started.append(session.start("pellarin", [program], cwd=run)),
             printed_game(tour_printer, "--shortest"), button_caption(texts_printer, "BitBtn3"))
        pellarin = started[0]
        check(pellarin.poll() is None, f"the program ended with exit code {pellarin.poll()}")
    return run_in_session("screen_reader_play", work, data_dir, body)


def main():
    if len(sys.argv) == 8 and sys.argv[1] == "--in-session":
        work, _mark, program, data_dir, texts_printer, tour_printer = sys.argv[2:]
        return in_session(work, program, data_dir, texts_printer, tour_printer)
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    program, data_dir, texts_printer, tour_printer = (os.path.abspath(a) for a in sys.argv[1:5])
    if shutil.which("dbus-daemon") is None:
        print("screen_reader_play: dbus-daemon is missing (scripts/install-deps)", file=sys.stderr)
        return 1
    if not os.access(BUS_LAUNCHER, os.X_OK):
        print(f"screen_reader_play: {BUS_LAUNCHER} is missing (at-spi2-core; scripts/install-deps)", file=sys.stderr)
        return 1
    if run_x_session("screen_reader_play", __file__, [program, data_dir, texts_printer, tour_printer]) != 0:
        return 1
    print("screen_reader_play: played through the accessibility bus: short game, end-of-game window, Play, About")
    return 0


if __name__ == "__main__":
    sys.exit(main())
