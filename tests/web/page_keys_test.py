#!/usr/bin/python3
# The page by keys and for screen readers in headless Chromium: Chromium's accessibility tree over the DevTools
# protocol, the board as a grid, the jump digits, the windows' focus, a whole tour by keys alone.
import os
import re
import sys

sys.dont_write_bytecode = True  # no byte-code cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_fixture  # noqa: E402
from page_fixture import replay_board, printed_game, page_tables, header_texts  # noqa: E402


class KeysTest(page_fixture.PageTest):
    def accessibility_tree(self):
        """The page's accessibility tree in reading order: a list of nodes, each a dict with role, name,
        description, properties, the text below it and the ids of its ancestors."""
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        by_id = {n["nodeId"]: n for n in nodes}
        order = []

        def visit(node_id, ancestors):
            node = by_id[node_id]
            props = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            entry = {"id": node_id, "role": node.get("role", {}).get("value"), "name": node.get("name", {}).get("value", ""),
                     "description": node.get("description", {}).get("value", ""), "props": props,
                     "ignored": node.get("ignored", False), "ancestors": ancestors}
            order.append(entry)
            for child in node.get("childIds", []):
                if child in by_id:
                    visit(child, ancestors + [node_id])

        visit(nodes[0]["nodeId"], [])
        for entry in order:
            entry["text"] = " ".join(e["name"] for e in order
                                     if entry["id"] in e["ancestors"] and e["role"] == "StaticText" and e["name"])
        return [e for e in order if not e["ignored"]]

    def focused_node(self, tree):
        focused = [e for e in tree if e["props"].get("focused") and e["role"] != "RootWebArea"]
        self.assertEqual(len(focused), 1, [(e["role"], e["name"]) for e in focused])
        return focused[0]

    def live_regions(self, tree):
        return [e for e in tree if e["props"].get("live") in ("polite", "assertive")]

    def assert_score_spoken_once(self, score):
        """One live region holds the score and the reachable cells; nothing else of the main window names the
        score (the end-of-game dialog shows the final one)."""
        tree = self.accessibility_tree()
        live = self.live_regions(tree)
        self.assertEqual(len(live), 1, [(e["role"], e["text"]) for e in live])
        self.assertTrue(live[0]["text"].startswith(f"Score: {score}."), live[0]["text"])
        dialogs = {e["id"] for e in tree if e["role"] == "dialog"}
        outside = [e for e in tree if "Score" in e["name"] + e["description"] and live[0]["id"] not in e["ancestors"]
                   and e["id"] != live[0]["id"] and e["id"] not in dialogs and not dialogs & set(e["ancestors"])]
        self.assertEqual(outside, [], "the score is spoken by something besides the live region")
        return tree, live[0]["text"]

    def test_screen_reader(self):
        texts = header_texts()
        self.open_page()
        self.assert_score_spoken_once(0)
        jumps = printed_game("--shortest")
        for number, cell in enumerate(jumps, start=1):
            with self.subTest(jump=number):
                self.click_cell(cell)
                tree, spoken = self.assert_score_spoken_once(number)
                states, _, over = replay_board(jumps[:number])
                reachable = [k for k, state in enumerate(states, start=1) if state == "reachable"]
                for key, k in enumerate(reachable, start=1):
                    self.assertIn(f"{key}: Cell {k}, row {(k - 1) // 8 + 1}, column {(k - 1) % 8 + 1}.", spoken)
                focused = self.focused_node(tree)
                if over:
                    # The last jump's announcement ends with the end-of-game message, as the desktop's does.
                    headline, line = texts["lost"]
                    self.assertEqual(spoken, f"Score: {number}. No cell is reachable. {headline} {line}")
                    continue
                # The focus follows the piece onto its square, and every square stays a button that is not
                # disabled, named as it is now: a screen reader's list of the board's buttons stays true.
                self.assertEqual((focused["role"], focused["name"]),
                                 ("button", f"Cell {cell}, row {(cell - 1) // 8 + 1}, column {(cell - 1) % 8 + 1}, uncovered"))
                squares = [e for e in tree if e["role"] == "button" and e["name"].startswith("Cell ")]
                self.assertEqual([e["name"].rsplit(", ", 1)[1] for e in squares], states)
                self.assertEqual([e for e in squares if e["props"].get("disabled")], [])
        # The end-of-game window is a dialog that says its message when it opens: its description, and the
        # focus on its OK button.
        tree = self.accessibility_tree()
        [dialog] = [e for e in tree if e["role"] == "dialog" and e["name"] == "Pellarin - Finished"]
        headline, line = texts["lost"]
        self.assertIn(headline, dialog["description"])
        self.assertIn(line, dialog["description"])
        self.assertIn("7", dialog["description"])
        focused = self.focused_node(tree)
        self.assertIn(dialog["id"], focused["ancestors"])
        self.assertEqual((focused["role"], focused["name"]), ("button", "OK"))
        # Play: the new game is announced once too.
        self.driver.find_element("id", "BitBtn3").click()
        _, spoken = self.assert_score_spoken_once(0)
        self.assertIn("1: Cell 11, row 2, column 3. 2: Cell 18, row 3, column 2.", spoken)


    KEY_CODES = {"ArrowLeft": ("ArrowLeft", 37), "ArrowRight": ("ArrowRight", 39), "ArrowUp": ("ArrowUp", 38),
                 "ArrowDown": ("ArrowDown", 40), "Home": ("Home", 36), "End": ("End", 35), "Tab": ("Tab", 9),
                 "Enter": ("Enter", 13), " ": ("Space", 32),
                 "Alt": ("AltLeft", 18), "Control": ("ControlLeft", 17), "Shift": ("ShiftLeft", 16)}
    MODIFIER_BITS = {"Alt": 1, "Control": 2, "Shift": 8}

    def press(self, key, *held):
        """`key` pressed and let go as a keyboard sends it (DevTools key events, no pointer), with the modifier keys
        `held` ("Alt", "Control", "Shift") pressed before it and let go after it, in order."""
        def send(kind, name, modifiers, text=""):
            code, vk = self.KEY_CODES.get(name) or ((f"Digit{name}" if name.isdigit() else f"Key{name.upper()}"),
                                                     ord(name.upper()))
            event = {"type": kind, "key": name, "code": code, "windowsVirtualKeyCode": vk, "modifiers": modifiers}
            if text:
                event.update(text=text, unmodifiedText=text)
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", event)

        bits = 0
        for modifier in held:
            bits |= self.MODIFIER_BITS[modifier]
            send("rawKeyDown", modifier, bits)
        text = {"Enter": "\r", " ": " "}.get(key, key if len(key) == 1 else "")
        if text and not bits & 3:
            send("keyDown", key, bits, text)
        else:
            send("rawKeyDown", key, bits)
        send("keyUp", key, bits)
        for modifier in reversed(held):
            bits &= ~self.MODIFIER_BITS[modifier]
            send("keyUp", modifier, bits)

    def focus_is(self):
        """What has the focus: a square's cell number, or the element's id, or window and control for a window's."""
        return self.driver.execute_script("""
            const e = document.activeElement;
            if (!e || e === document.body) return 'body';
            if (e.dataset.cell) return Number(e.dataset.cell);
            const form = e.closest('.form'), control = e.dataset.control;
            // A secondary window's control whose id is made from its window's ("Help-BitBtn1") by window and row.
            if (form && control && form.id !== 'Form1' && e.id !== control) return `${form.id}.${control}`;
            return e.id || `${form ? form.id : ''}.${control || e.tagName}`;""")

    def shown_keys(self):
        """The digits the board shows: cell -> digit, for the squares whose digit is drawn, each inside its square."""
        shown = self.driver.execute_script("""
            return [...document.querySelectorAll('.cell')].map((square) => {
              const key = square.querySelector('.jump-key');
              const r = square.getBoundingClientRect(), k = key.getBoundingClientRect();
              return [Number(square.dataset.cell), key.textContent, getComputedStyle(key).display !== 'none',
                      k.left >= r.left && k.right <= r.right && k.top >= r.top && k.bottom <= r.bottom && k.width > 0,
                      Math.abs((k.left + k.right) - (r.left + r.right)) < 1 && Math.abs((k.top + k.bottom) - (r.top + r.bottom)) < 1];
            })""")
        for cell, _, drawn, inside, centred in shown:
            if drawn:
                self.assertTrue(inside and centred, f"the digit of cell {cell} is drawn in the middle of its square")
        return {cell: int(text) for cell, text, drawn, _, _ in shown if drawn}

    def reachable_after(self, jumps):
        states, _, _ = replay_board(jumps)
        return [k for k, state in enumerate(states, start=1) if state == "reachable"]

    def watch_input(self):
        """Counts pointer, mouse and touch events from here on (window.pointerSeen), and keeps every text the live
        region held (window.spokenSeen)."""
        self.driver.execute_script("""
            window.pointerSeen = 0;
            for (const type of ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'touchstart'])
              window.addEventListener(type, () => ++window.pointerSeen, true);
            const turn = document.getElementById('Turn');
            window.spokenSeen = [turn.textContent];
            new MutationObserver(() => window.spokenSeen.push(turn.textContent))
              .observe(turn, {childList: true, characterData: true, subtree: true});""")

    def spoken_since(self):
        """The live region's texts since watch_input or the last call, once it holds a text again."""
        self.wait_for(lambda: self.driver.execute_script("return document.getElementById('Turn').textContent") != "")
        return self.driver.execute_script("const seen = window.spokenSeen; window.spokenSeen = []; return seen")

    def test_keys_only_tour(self):
        # A whole tour with keys alone: by turns a digit, the arrows and Enter, the arrows and Space.
        tour = printed_game()[1:]
        self.open_page()
        self.watch_input()
        self.assertEqual(self.focus_is(), "BitBtn1")
        self.press("Tab", "Shift")
        self.assertEqual(self.focus_is(), 1, "the board's Tab stop is before Help, on the piece's square")
        self.assertEqual(self.shown_keys(), {}, "no digit before a key has been used on the board")
        for number, cell in enumerate(tour, start=1):
            with self.subTest(jump=number, cell=cell):
                reachable = self.reachable_after(tour[:number - 1])
                here = tour[number - 2] if number > 1 else 1
                if number % 3 == 1:
                    self.press(str(reachable.index(cell) + 1))
                else:
                    rows, columns = (cell - 1) // 8 - (here - 1) // 8, (cell - 1) % 8 - (here - 1) % 8
                    for _ in range(abs(rows)):
                        self.press("ArrowDown" if rows > 0 else "ArrowUp")
                    for _ in range(abs(columns)):
                        self.press("ArrowRight" if columns > 0 else "ArrowLeft")
                    self.assertEqual(self.focus_is(), cell)
                    self.press("Enter" if number % 3 == 2 else " ")
                self.assertEqual(self.board_score(), str(number))
                if number < len(tour):
                    self.assertEqual(self.focus_is(), cell, "the focus lands on the piece's square")
                    self.assertEqual(self.shown_keys(), {k: i for i, k in enumerate(self.reachable_after(tour[:number]), 1)})
        shown = self.assert_matches_replay(tour)
        self.assertEqual(shown["end"]["score"], "63")
        self.assertEqual(self.driver.execute_script("return window.pointerSeen"), 0, "no pointer event at all")
        # The end-of-game window has the focus; OK gives it back to the board, on the piece's square.
        self.assertEqual(self.focus_is(), "Win.BitBtn1")
        self.press("Enter")
        self.assertFalse(self.visible("Win"))
        self.assertEqual(self.focus_is(), tour[-1])

    def board_score(self):
        return self.driver.execute_script("return document.getElementById('Label1').textContent")

    def test_board_grid_keys(self):
        cases = [
            # keys pressed in turn from the piece's square at the start, the square with the focus after each
            ("edges hold", [("ArrowLeft",), ("ArrowUp",), ("ArrowDown",), ("ArrowLeft",)], [1, 1, 9, 9]),
            ("square by square", [("ArrowRight",), ("ArrowDown",), ("ArrowLeft",), ("ArrowUp",)], [2, 10, 9, 1]),
            ("Home and End along the row", [("ArrowDown",), ("End",), ("ArrowRight",), ("Home",)], [9, 16, 16, 9]),
            ("Ctrl+Home and Ctrl+End", [("End", "Control"), ("ArrowDown",), ("ArrowRight",), ("Home", "Control")],
             [64, 64, 64, 1]),
        ]
        for name, keys, focus in cases:
            with self.subTest(name):
                self.open_page()
                self.press("Tab", "Shift")
                seen = []
                for key in keys:
                    self.press(*key)
                    seen.append(self.focus_is())
                self.assertEqual(seen, focus)
                self.assertEqual(self.board_score(), "0", "moving the focus jumps nowhere")
        with self.subTest("one Tab stop, where the focus was left"):
            self.open_page()
            self.press("Tab", "Shift")
            self.press("ArrowRight")
            self.press("Tab")
            self.assertEqual(self.focus_is(), "BitBtn1")
            self.press("Tab", "Shift")
            self.assertEqual(self.focus_is(), 2)
            self.press("Tab", "Shift")
            self.assertEqual(self.focus_is(), "Image65", "the About picture comes before the board")
        with self.subTest("Enter on a square out of reach says the turn again"):
            self.open_page()
            self.watch_input()
            announcement = self.driver.execute_script("return document.getElementById('Turn').textContent")
            self.press("Tab", "Shift")
            self.press("ArrowRight")
            self.press("Enter")
            self.assertEqual(self.spoken_since(), [announcement, "", announcement])
            self.assertEqual((self.board_score(), self.focus_is()), ("0", 2))
        with self.subTest("Space on a reachable square jumps"):
            self.open_page()
            self.press("Tab", "Shift")
            for key in ("ArrowDown", "ArrowRight", "ArrowRight", " "):
                self.press(key)
            self.assertEqual((self.board_score(), self.focus_is()), ("1", 11))
            self.assert_matches_replay([11])

    def test_jump_digits(self):
        self.open_page()
        self.watch_input()
        start = self.driver.execute_script("return document.getElementById('Turn').textContent")
        self.assertEqual(self.reachable_after([]), [11, 18])
        # Digits without a square say so, and jump nowhere; 0 says the turn again.
        for digit in ("5", "9", "3"):
            self.press(digit)
            spoken = self.spoken_since()
            self.assertEqual(spoken[-2:], ["", f"No cell for key {digit}. Keys 1 to 2 jump."])
        keys = page_tables()["keys"]
        self.assertEqual((keys["firstJump"], keys["lastJump"]), ("1", "8"))
        self.press(keys["repeat"])
        self.assertEqual(self.spoken_since()[-2:], ["", start])
        self.assertEqual(self.board_score(), "0")
        # A digit jumps from anywhere in the main window and leaves the focus where it is; the piece's square
        # takes the board's Tab stop.
        self.assertEqual(self.focus_is(), "BitBtn1")
        self.press("2")
        self.assertEqual((self.board_score(), self.focus_is()), ("1", "BitBtn1"))
        self.assert_matches_replay([18])
        self.assertEqual(self.shown_keys(), {k: i for i, k in enumerate(self.reachable_after([18]), 1)})
        self.press("Tab", "Shift")
        self.assertEqual(self.focus_is(), 18)
        # Not while a secondary window has the focus.
        self.press("h", "Alt")
        self.assertEqual(self.focus_is(), "Help.BitBtn1")
        self.press("1")
        self.assertEqual(self.board_score(), "1")
        self.press("Enter")
        self.assertEqual(self.focus_is(), 18)
        self.spoken_since()
        self.press("1")
        self.assertEqual(self.board_score(), "2")
        # The focus moved with the piece: the live region is emptied in the jump's own update and says the turn
        # only after it, once a screen reader has taken the focus change.
        *before, said = self.spoken_since()
        self.assertEqual(before[-1:], [""], f"the turn was said in the jump's own update: {before + [said]}")
        self.assertTrue(said.startswith("Score: 2."), said)
        self.assertNotEqual(self.focus_is(), 18)
        # From the photo's file button too, which takes no typing.
        self.driver.execute_script("document.getElementById('photo-file').focus()")
        self.press("1")
        self.assertEqual((self.board_score(), self.focus_is()), ("3", "photo-file"))
        self.assertEqual(self.driver.execute_script("return window.pointerSeen"), 0)

    def test_windows_take_and_give_back_the_focus(self):
        cases = [
            # name, keys in turn, what has the focus after each
            ("Help by Enter, OK by Enter", [("Enter",), ("Enter",)], ["Help.BitBtn1", "BitBtn1"]),
            ("Alt+H twice", [("Tab", "Shift"), ("h", "Alt"), ("Tab", "Shift"), ("h", "Alt"), (" ",)],
             [1, "Help.BitBtn1", "photo-file", "Help.BitBtn1", "photo-file"]),
            ("Alt+H from the help text", [("Enter",), ("Tab",), ("h", "Alt"), ("Tab", "Shift"), ("Enter",)],
             ["Help.BitBtn1", "Memo1", "Memo1", "Help.BitBtn1", "BitBtn1"]),
            ("About by Enter, then Space", [("Tab", "Shift"), ("Tab", "Shift"), ("Enter",), ("Enter",), (" ",)],
             [1, "Image65", "Edit1", "Image65", "Edit1"]),
            ("About again keeps its control", [("Tab", "Shift"), ("Tab", "Shift"), (" ",), ("Tab",), ("Tab",),
                                               ("Enter",), ("Enter",)],
             [1, "Image65", "Edit1", "Edit2", "AboutBox.BitBtn1", "Image65", "AboutBox.BitBtn1"]),
        ]
        for name, keys, focus in cases:
            with self.subTest(name):
                self.open_page()
                seen = []
                for key in keys:
                    self.press(*key)
                    seen.append(self.focus_is())
                self.assertEqual(seen, focus)
        with self.subTest("closed with the pointer"):
            # The focus goes back unmarked, as the screen was before the window opened.
            self.open_page()
            self.driver.find_element("id", "BitBtn1").click()
            self.assertEqual(self.focus_is(), "Help.BitBtn1")
            self.driver.find_element("css selector", "#Help .bitbtn.ok").click()
            self.assertEqual(self.focus_is(), "BitBtn1")
            self.assertEqual(self.driver.execute_script("return getComputedStyle(document.activeElement).outlineStyle"),
                             "none")

    def test_board_as_a_screen_reader_reads_it(self):
        self.open_page()
        tree = self.accessibility_tree()
        [grid] = [e for e in tree if e["role"] == "grid"]
        self.assertEqual(grid["name"], "Board")
        rows = [e for e in tree if e["role"] == "row" and e["ancestors"][-1] == grid["id"]]
        self.assertEqual(len(rows), 8)
        for r, row in enumerate(rows):
            cells = [e for e in tree if e["role"] == "gridcell" and e["ancestors"][-1] == row["id"]]
            self.assertEqual(len(cells), 8)
            for c, cell in enumerate(cells):
                [button] = [e for e in tree if e["role"] == "button" and e["ancestors"][-1] == cell["id"]]
                self.assertTrue(button["name"].startswith(f"Cell {8 * r + c + 1}, row {r + 1}, column {c + 1}, "))
        # After a jump by key, what a screen reader reads is the board as it is now: every square a button that is
        # not disabled (the same buttons as before the jump), named with its state now; the focus on the piece.
        before = [e["id"] for e in tree if e["role"] == "button" and e["name"].startswith("Cell ")]
        self.press("Tab", "Shift")
        self.press("1")
        tree = self.accessibility_tree()
        squares = [e for e in tree if e["role"] == "button" and e["name"].startswith("Cell ")]
        self.assertEqual([e["id"] for e in squares], before)
        states, _, _ = replay_board([11])
        self.assertEqual([e["name"].rsplit(", ", 1)[1] for e in squares], states)
        self.assertEqual([e for e in squares if e["props"].get("disabled")], [])
        self.assertEqual(self.focused_node(tree)["name"], "Cell 11, row 2, column 3, uncovered")

    def test_the_end_line_is_spoken(self):
        self.open_page()
        self.press("c", "Alt")
        self.wait_for(lambda: self.visible("ended"))
        tree = self.accessibility_tree()
        [line] = [e for e in tree if e["props"].get("live") == "assertive"]
        # (The tree's text joins the line's pieces, the link's among them, with blanks.)
        said = re.sub(r" ([.])", r"\1", " ".join(line["text"].split()))
        self.assertEqual((line["role"], said), ("alert", "Pellarin has ended. Start it again."))

    def test_digits_seen(self):
        cases = [
            # name, width, height, device scale, phone
            ("desktop", 900, 700, 1, False),
            ("device scale 2", 800, 600, 2, False),
            ("upright phone", 360, 640, 3, True),
            ("device scale 2.625", 412, 915, 2.625, True),
        ]
        for name, width, height, ratio, phone in cases:
            with self.subTest(name), self.screen(width, height, ratio, phone):
                self.open_page()
                # The mouse (or a finger) alone: no digit and no ring, ever.
                if phone:
                    self.tap(css='.cell[data-cell="18"]')
                else:
                    self.click_cell(18)
                self.wait_for(lambda: self.board_score() == "1")
                self.assertEqual(self.shown_keys(), {})
                self.assertEqual(self.driver.execute_script(
                    "const e = document.activeElement; return [e.matches(':focus-visible'), getComputedStyle(e).outlineStyle]"),
                    [False, "none"])
                # The first key on the board shows each reachable square's digit, the ring on the square.
                self.press("0")
                self.assertEqual(self.shown_keys(), {k: i for i, k in enumerate(self.reachable_after([18]), 1)})
                self.press("ArrowRight")
                self.assertEqual(self.driver.execute_script(
                    "return document.activeElement.matches(':focus-visible')"), True)
                # The pointer on the board hides them again.
                if phone:
                    self.tap(css='.cell[data-cell="64"]')
                else:
                    self.click_cell(64)
                self.wait_for(lambda: self.shown_keys() == {})
                self.assertEqual(self.board_score(), "1")


if __name__ == "__main__":
    page_fixture.main()
