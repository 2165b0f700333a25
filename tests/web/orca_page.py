#!/usr/bin/python3
# The page with the screen reader itself: Orca beside Chromium, the windows' focus route by keys alone, what Orca says checked.
"""Opens the page in Chromium with Orca listening and goes the windows' route with real keys (xdotool, no pointer):
Alt+H opens Help and Orca names the dialog, Enter on its OK gives the focus back to the Help button and Orca says
it, a second Alt+H names the dialog again; Shift+Tab reaches the board (Orca's focus mode) and the About picture,
Enter opens About and Orca names it, Enter closes it and Orca says the picture again; a digit on the board jumps and
Orca speaks the new score; Alt+C ends Pellarin and Orca speaks the end line.

It runs itself again inside scripts/x-session, with the session, the buses, speech-dispatcher and Orca of
tests/e2e/orca_play.py.

Usage: orca_page.py SITE
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no byte-code cache in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)
import orca_play  # noqa: E402  speech-dispatcher, Orca and its speech, as the desktop's Orca test has them
import screen_reader_play as atspi  # noqa: E402  the X session, the buses
from screen_reader_play import check  # noqa: E402


def keys(*names):
    """Real key presses, each modifier pressed before its key and let go after it, in order (Chromium with Orca
    can otherwise see Alt let go before the letter)."""
    for name in names:
        *held, key = name.split("+")
        args = []
        for modifier in held:
            args += ["keydown", modifier]
        args += ["keydown", key, "keyup", key]
        for modifier in reversed(held):
            args += ["keyup", modifier]
        subprocess.run(["xdotool", *args], check=True)
        time.sleep(0.15)  # the X server passes each press on before the next


def run_page(session, work, site):
    import browser
    from page_fixture import caption_key
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    speech_address = orca_play.start_speech(session, work)
    with browser.serve(site) as url:
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--force-renderer-accessibility", "--disable-gpu", "--no-first-run", "--disable-sync",
                     "--disable-background-networking", "--disable-component-update", "--disable-dev-shm-usage",
                     "--password-store=basic", f"--user-data-dir={os.path.join(work, 'chromium')}",
                     "--window-position=0,0", "--window-size=1000,740"):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver", log_output=os.path.join(work, "chromedriver.log")),
                                  options=options)
        try:
            driver.get(url)
            atspi.wait_for(lambda: driver.execute_script("return document.body.dataset.started || ''"),
                           "the page's first game", timeout=60)
            # The keys the main window's buttons mark, from the tables the page carries.
            tables = driver.execute_script("return JSON.parse(document.getElementById('page-tables').textContent)")
            help_key, close_key = (caption_key("Form1", name, tables) for name in ("BitBtn1", "BitBtn2"))
            window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Pellarin"],
                                    capture_output=True, text=True).stdout.split()
            check(window, "no Chromium window named Pellarin")
            subprocess.run(["xdotool", "windowactivate", "--sync", window[-1]], check=False)
            # Orca starts once the page is there (a page that loads while Orca runs is read through, the focus
            # moving as it goes).
            speech = orca_play.start_orca(session, work, os.environ[atspi.MARK_VARIABLE], speech_address)
            # The focus leaves Help and comes back, as a player's Tab and Shift+Tab would, for Orca to find it.
            # A push button's role is "push button" in Orca 43, "button" in Orca 48. One key at a time, each once
            # Orca has spoken where the last one left the focus (Orca 48 lets a focus that comes back at once pass).
            mark = speech.mark()
            keys("Tab")
            speech.wait_for(mark, lambda u: re.match(r"Close (push )?button", u), "the Close button")
            mark = speech.mark()
            keys("shift+Tab")
            speech.wait_for(mark, lambda u: re.match(r"Help (push )?button", u), "the Help button")
            focus = lambda: driver.execute_script("""
                const e = document.activeElement;
                if (!e || e === document.body) return 'body';
                if (e.dataset.cell) return `cell ${e.dataset.cell}`;
                const form = e.closest('.form'), control = e.dataset.control;
                if (form && control && form.id !== 'Form1' && e.id !== control) return `${form.id}.${control}`;
                return e.id || `${form.id}.${control}`;""")

            def step(pressed, expect, what, focused):
                mark = speech.mark()
                keys(*pressed)
                on = focused if callable(focused) else lambda f: f == focused
                atspi.wait_for(lambda: on(focus()), f"the focus on {focused} after {pressed}", timeout=10)
                speech.wait_for(mark, expect, what)

            step([f"alt+{help_key}"], lambda u: "Pellarin - Help" in u, "the help window's name when Alt+H opens it",
                 "Help.BitBtn1")
            step(["Return"], lambda u: "Help" in u and "Pellarin - Help" not in u,
                 "the Help button when the help window's OK gives the focus back", "BitBtn1")
            step([f"alt+{help_key}"], lambda u: "Pellarin - Help" in u, "the help window's name when a second Alt+H opens it",
                 "Help.BitBtn1")
            step(["Return"], lambda u: "Help" in u and "Pellarin - Help" not in u,
                 "the Help button once the help window has closed again", "BitBtn1")
            # The board's one Tab stop: the piece's square, unless Orca's reading of the page left it on another.
            step(["shift+Tab"], lambda u: re.match(r"Cell \d+, row \d, column \d", u), "a square of the board",
                 lambda f: f.startswith("cell "))
            step(["1"], lambda u: "Score: 1." in u, "the score after the digit 1 jumped", "cell 11")
            # Browse mode's next-button key reads the board as it is now, after each jump: from cell 11 it finds
            # cell 17, covered before that jump, and after Enter there jumps onto it, cell 27, covered before.
            step(["Insert+a"], lambda u: u == "Browse mode", "browse mode", "cell 11")

            def next_button_to(name, presses):
                mark = speech.mark()
                for _ in range(presses):
                    # One square at a time: the next press only once Orca has read the square this one reached.
                    pressed = speech.mark()
                    keys("b")
                    speech.wait_for(pressed, lambda u: re.match(r"Cell \d+, row", u), "the square the next-button key reached")
                    if name in " ".join(speech.since(mark)):
                        break
                speech.wait_for(mark, lambda u: name in u, f"{name} by browse mode's next-button key")
                return speech.since(mark)

            said = next_button_to("Cell 17, row 3, column 1, reachable", 8)
            check("Cell 12, row 2, column 4, covered" in " ".join(said), f"the button after cell 11 was not read: {said}")
            jumped = speech.mark()
            step(["Return"], lambda u: "Score: 2." in u, "the score after Enter on the square browse mode found",
                 "cell 17")
            # Orca 48 takes the new name of the square the piece is on for a focus change onto the board, a grid,
            # and turns focus mode on, saying so (before the score, which it reads a moment after the change); a
            # player who hears it presses Insert+A to browse on. Orca 43 stays in browse mode.
            if "Focus mode" in speech.since(jumped):
                step(["Insert+a"], lambda u: u == "Browse mode", "browse mode again after the jump", "cell 17")
            said = next_button_to("Cell 27, row 4, column 3, reachable", 12)
            check("Cell 21, row 3, column 5, covered" in " ".join(said), f"cell 21 was not read as it is now: {said}")
            step(["shift+Tab"], lambda u: "About Pellarin" in u, "the About picture", "Image65")
            # Orca 43 names the window with its role, "About dialog"; Orca 48 reads a page's dialog by its text, which
            # begins with the window's caption and its first lines.
            step(["Return"], lambda u: u.startswith("About") and ("dialog" in u or "Pellarin Version 1.0" in u),
                 "the About window when Enter opens it", "Edit1")
            step(["Return"], lambda u: "About Pellarin" in u, "the About picture once the About window has closed",
                 "Image65")
            step([f"alt+{close_key}"], lambda u: "Pellarin has ended." in u, "the end line after Alt+C", "body")
        finally:
            driver.quit()


def in_session(work, mark, site):
    return atspi.run_in_session("orca_page", work, site, lambda session, run: run_page(session, work, site))


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "--in-session":
        return in_session(*sys.argv[2:])
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    site = os.path.abspath(sys.argv[1])
    for tool, package in (("dbus-daemon", "dbus"), ("orca", "orca"), ("speech-dispatcher", "speech-dispatcher"),
                          ("xdotool", "xdotool"), ("chromium", "chromium"), ("chromedriver", "chromium-driver")):
        if shutil.which(tool) is None:
            print(f"orca_page: {tool} is missing ({package}; scripts/install-deps)", file=sys.stderr)
            return 1
    if atspi.run_x_session("orca_page", __file__, [site], left_out=("SPEECHD_ADDRESS",)):
        return 1
    print("orca_page: Orca named each window as it opened, the control the focus went back to as it closed, the "
          "score after a digit, and the end line")
    return 0


if __name__ == "__main__":
    sys.exit(main())
