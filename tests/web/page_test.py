#!/usr/bin/python3
# The page in headless Chromium: start state against the strip's tiles, games against pellarin-replay, windows, errors, photos.
import argparse
import contextlib
import os
import pathlib
import re
import shutil
import struct
import json
import math
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

ARGS = None

# Reads what the board shows: for each cell the strip tile its pixels equal (-1 for none), each tile pixel a
# block of `blocks` x `blocks` canvas pixels (the canvas holds device pixels), whether it takes clicks, its cursor
# and its name; the score, the overlay (where it is, whether its clip plays, the top-left pixel of the frame its
# strip shows) and the end-of-game window.
READ_BOARD = """
const done = arguments[arguments.length - 1];
(async () => {
  const strip = await createImageBitmap(await (await fetch('graphics')).blob());
  const sheet = new OffscreenCanvas(strip.width, 40).getContext('2d');
  sheet.drawImage(strip, 0, 0);
  const tileCount = Math.floor(strip.width / 40);
  const tiles = [];
  for (let t = 0; t < tileCount; ++t) tiles.push(sheet.getImageData(t * 40, 0, 40, 40).data);
  const canvas = document.getElementById('tiles');
  const board = canvas.getContext('2d');
  const n = canvas.width / 320;
  const out = {cells: [], score: document.getElementById('Label1').textContent, blocks: n};
  for (let k = 1; k <= 64; ++k) {
    const x = 40 * ((k - 1) % 8), y = 40 * Math.floor((k - 1) / 8);
    const pixels = board.getImageData(x * n, y * n, 40 * n, 40 * n).data;
    let tile = -1;
    for (let t = 0; t < tileCount && tile < 0; ++t) {
      let same = true;
      for (let i = 0; i < pixels.length && same; ++i) {
        const p = i >> 2, px = Math.floor((p % (40 * n)) / n), py = Math.floor(p / (40 * n) / n);
        same = pixels[i] === tiles[t][4 * (40 * py + px) + (i & 3)];
      }
      if (same) tile = t;
    }
    const button = document.querySelector(`.cell[data-cell="${k}"]`);
    out.cells.push({tile, enabled: button.hasAttribute('data-reachable'), cursor: getComputedStyle(button).cursor,
                    name: button.getAttribute('aria-label'), role: button.tagName});
  }
  const overlay = document.getElementById('Animate1');
  const frames = document.getElementById('Animate1-frames');
  const shownFrame = Math.round(-new DOMMatrix(getComputedStyle(frames).transform).m41 / 40);
  out.overlay = {visible: !overlay.hidden, left: parseInt(overlay.style.left), top: parseInt(overlay.style.top),
                 playing: frames.getAnimations().length,
                 corner: Array.from(frames.getContext('2d').getImageData(shownFrame * frames.height, 0, 1, 1).data.slice(0, 3))};
  const win = document.getElementById('Win');
  out.end = {visible: !win.hidden, headline: document.getElementById('Win-Label1').textContent,
             line: document.getElementById('Win-Label2').textContent,
             score: document.getElementById('Win-Label4').textContent};
  done(out);
})().catch((e) => done({error: String(e)}));
"""


# The piece as the page plays it: the clip's frames as a core of the test's own decodes them from the page's file;
# which of them the strip holds, in its order, each pixel a block of `blocks` x `blocks` strip pixels; the strip's
# animation; and, at `samples` moments `gap` ms apart, the frame its transform shows against the frame the
# animation's clock gives; the clip's frames, base64, for MATCH_FRAME.
READ_CLIP = """
const [samples, gap, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
(async () => {
  const core = await PellarinCore();
  const clip = await PellarinDecodeClip(core, await fetch('pellarin.vid'), new URL('.', location.href).href);
  const strip = document.getElementById('Animate1-frames');
  const n = strip.height / clip.side;
  const pixels = new Uint32Array(strip.getContext('2d').getImageData(0, 0, strip.width, strip.height).data.buffer);
  const held = [];
  for (let f = 0; f < Math.floor(strip.width / strip.height); ++f) {
    held.push(clip.frames.findIndex((rgba) => {
      const source = new Uint32Array(rgba.buffer, rgba.byteOffset, clip.side * clip.side);
      for (let y = 0; y < strip.height; ++y) {
        for (let x = 0; x < strip.height; ++x) {
          if (pixels[strip.width * y + f * strip.height + x] !== source[clip.side * Math.floor(y / n) + Math.floor(x / n)]) return false;
        }
      }
      return true;
    }));
  }
  const animations = strip.getAnimations().map((a) => {
    const timing = a.effect.getComputedTiming();
    return {duration: timing.duration, easing: timing.easing, iterations: String(timing.iterations),
            playState: a.playState, startTime: a.startTime};
  });
  const shown = [];
  for (let i = 0; i < samples; ++i) {
    if (i) await new Promise((resolve) => setTimeout(resolve, gap));
    const [animation] = strip.getAnimations();
    const elapsed = animation ? animation.currentTime : NaN;
    shown.push({frame: -new DOMMatrix(getComputedStyle(strip).transform).m41 / clip.side,
                clock: Math.floor(elapsed / clip.frameMs) % clip.frames.length});
  }
  done({frameMs: clip.frameMs, count: clip.frames.length, side: clip.side, blocks: n, held, animations, shown,
        cssWidth: strip.offsetWidth, started: Number(document.body.dataset.started),
        frames: clip.frames.map((rgba) => btoa(String.fromCharCode(...rgba)))});
})().catch((e) => done({error: String(e)}));
"""

# A screenshot of the overlay's box with `margin` pixels round it, against the clip's frames (READ_CLIP's, `side` x
# `side`): the screenshot's pixels per clip pixel, and the index of the frame the box shows, each clip pixel a block
# of them, -1 for none. The box, `size` x `size`, is looked for anywhere up to twice `margin` from the screenshot's
# corner: painting may snap it to the pixel beside where its layout puts it.
MATCH_FRAME = """
const [png, frames, side, size, margin, done] = arguments;
(async () => {
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  const image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
  const canvas = new OffscreenCanvas(image.width, image.height).getContext('2d');
  canvas.drawImage(image, 0, 0);
  const seen = new Uint32Array(canvas.getImageData(0, 0, image.width, image.height).data.buffer);
  const n = size / side;
  const Shows = (source, left, top) => {
    for (let y = 0; y < size; ++y) {
      for (let x = 0; x < size; ++x) {
        if (seen[image.width * (top + y) + left + x] !== source[side * Math.floor(y / n) + Math.floor(x / n)]) return false;
      }
    }
    return true;
  };
  const frame = frames.findIndex((data) => {
    const source = new Uint32Array(Uint8Array.from(atob(data), (c) => c.charCodeAt(0)).buffer);
    for (let top = 0; top <= 2 * margin; ++top) {
      for (let left = 0; left <= 2 * margin; ++left) {
        if (Shows(source, left, top)) return true;
      }
    }
    return false;
  });
  done({blocks: n, frame});
})().catch((e) => done({error: String(e)}));
"""


def replay_board(cells):
    """pellarin-replay's board after the jumps: per cell 'uncovered', 'reachable' or 'covered', the score,
    and whether the game is over."""
    out = subprocess.run([ARGS.replay, *map(str, cells)], capture_output=True, text=True, check=True).stdout
    rows = out.splitlines()[:8]
    states = []
    for row in rows:
        for token in re.findall(r"..(?: |$)", row + " "):
            token = token.strip()
            states.append("reachable" if token == "**" else "covered" if token == ".." else "uncovered")
    assert len(states) == 64, out
    score = int(re.search(r"Score: (\d+)", out).group(1))
    return states, score, "Game over" in out


def page_tables():
    """The page's tables as the desktop's C++ writes them (web_texts --tables): windows, board, errors."""
    return json.loads(subprocess.run([ARGS.texts, "--tables"], capture_output=True, text=True, check=True).stdout)


def header_texts():
    """The windows' texts as the program's header holds them: name -> texts in order, from web_texts."""
    out = subprocess.run([ARGS.texts], capture_output=True, text=True, check=True).stdout
    texts = {}
    for line in out.split("\n")[:-1]:
        name, text = line.split("\t", 1)
        texts.setdefault(name, []).append(text)
    return texts


def png(width, height, pixel, image_data=None):
    """A PNG of the given size whose pixel (x, y) is pixel(x, y), an (r, g, b) triple; or whose image data is
    `image_data` as given."""
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw) if image_data is None else image_data) + chunk(b"IEND", b""))


# A 300 x 200 photo: red and blue margins round a 200 x 200 centre square of four coloured quarters.
QUARTERS = {(0, 0): (250, 200, 0), (1, 0): (0, 160, 60), (0, 1): (120, 0, 160), (1, 1): (20, 20, 20)}
RED, BLUE = (255, 0, 0), (0, 0, 255)

# The longest task the page's main thread may run while loading; decoding the 60 MB clip there took 1.7 s.
LONGEST_TASK_MS = 400
# The start-up error box's first line, as the desktop program words it.
HEADLINE = "Pellarin could not start: {message} (error kind {kind})."


def photo_pixel(x, y):
    if x < 50:
        return RED
    if x >= 250:
        return BLUE
    return QUARTERS[((x - 50) // 100, y // 100)]


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._stack = []
        cls.root = tempfile.TemporaryDirectory(prefix="pellarin-pages-")
        cls.folders = {}
        cls._enter = lambda cm: cls._stack.append(cm) or cm.__enter__()
        cls.url = cls._enter(browser.serve(cls.root.name))
        cls.driver = cls._enter(browser.chromium(900, 700))

    @classmethod
    def tearDownClass(cls):
        for cm in reversed(cls._stack):
            cm.__exit__(None, None, None)
        if hasattr(cls, "_hostile_folder"):
            cls._hostile_folder.cleanup()
        cls.root.cleanup()

    def open_page(self, variant="whole", leave_out=(), replace=None):
        """Opens the page served from a copy of the site with some data files left out or replaced."""
        if variant not in self.folders:
            target = os.path.join(self.root.name, variant)
            cm = browser.page_folder(ARGS.site, leave_out, replace)
            folder = cm.__enter__()
            self._stack.append(cm)
            os.symlink(folder, target)
            self.folders[variant] = target
        self.driver.get(f"{self.url}{variant}/index.html")
        deadline = time.time() + 30
        while time.time() < deadline:
            state = self.driver.execute_script(
                "return [document.body.dataset.started || '', !document.getElementById('ErrorBox').hidden]")
            if state[0] or state[1]:
                return
            time.sleep(0.02)
        self.fail("the page neither started a game nor reported an error")

    def board(self):
        result = self.driver.execute_async_script(READ_BOARD)
        self.assertNotIn("error", result)
        return result

    def clip(self, samples=1, gap=0):
        result = self.driver.execute_async_script(READ_CLIP, samples, gap)
        self.assertNotIn("error", result)
        return result

    def assert_strip_holds_the_clip(self, blocks):
        """The overlay's strip holds the clip's frames in order, each pixel a block of `blocks` x `blocks` device
        pixels, side by side over as many overlay widths."""
        clip = self.clip()
        self.assertGreater(clip["count"], 1)
        self.assertEqual(clip["blocks"], blocks)
        self.assertEqual(clip["held"], list(range(clip["count"])), "the strip holds the clip's frames in order")
        self.assertEqual(clip["cssWidth"], clip["count"] * clip["side"])
        return clip

    def shown_frames(self, clip, at_least):
        """What the player sees in the overlay's box: screenshots of it, taken until `at_least` different ones
        were seen (10 s at most), each as the index of the clip's frame it shows (-1 for none), the screenshot's
        pixels per clip pixel, and the times (s) before and after it was taken."""
        seen = []
        deadline = time.time() + 10  # a few frames of a 10 fps clip, with room for a loaded machine
        while time.time() < deadline and len({s[0] for s in seen}) < at_least:
            # The box with a layout pixel round it, from whole layout pixels.
            x, y, side, ratio = self.driver.execute_script(
                "const r = document.getElementById('Animate1').getBoundingClientRect();"
                "return [r.left, r.top, r.width, devicePixelRatio]")
            left, top = math.floor(x) - 1, math.floor(y) - 1
            shot = {"x": left, "y": top, "width": math.ceil(x + side) + 1 - left,
                    "height": math.ceil(y + side) + 1 - top, "scale": 1}
            before = time.monotonic()
            png = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": shot})["data"]
            after = time.monotonic()
            match = self.driver.execute_async_script(MATCH_FRAME, png, clip["frames"], clip["side"],
                                                     round(side * ratio), round(ratio))
            self.assertNotIn("error", match)
            seen.append((match["frame"], match["blocks"], before, after))
            time.sleep(0.03)
        return seen

    def assert_plays_on_screen(self, clip, blocks):
        """The overlay's box shows the clip's frames one after another, each whole and crisp."""
        seen = self.shown_frames(clip, 3)
        self.assertEqual({b for _, b, _, _ in seen}, {blocks})
        frames = [frame for frame, _, _, _ in seen]
        self.assertNotIn(-1, frames, "each screenshot of the overlay is one of the clip's frames")
        self.assertGreaterEqual(len(set(frames)), 3, "the overlay shows the clip's frames one after another")
        # Forward: between two screenshots close enough in time that the clip went on by less than half its
        # frames, the frame shown went on by less than half.
        half = clip["count"] // 2
        for (a, _, start, _), (b, _, _, end) in zip(seen, seen[1:]):
            if (end - start) * 1000 < (half - 1) * clip["frameMs"]:
                self.assertLess((b - a) % clip["count"], half, f"the frames go forward: {frames}")

    def click_cell(self, cell):
        self.driver.find_element("css selector", f'.cell[data-cell="{cell}"]').click()

    def topmost_form_over(self, window):
        """The window whose pixels show at a point in the top of `window`'s client area."""
        return self.driver.execute_script("""
            const r = document.getElementById(arguments[0]).getBoundingClientRect();
            return document.elementFromPoint(r.left + r.width / 2, r.top + 30).closest('.form').id""", window)

    def visible(self, element_id):
        return self.driver.execute_script(f"return !document.getElementById('{element_id}').hidden")

    def assert_matches_replay(self, jumps):
        """The board shows what the desktop game core shows after the same jumps."""
        states, score, over = replay_board(jumps)
        shown = self.board()
        self.assertEqual(shown["score"], str(score))
        for k, (cell, state) in enumerate(zip(shown["cells"], states), start=1):
            expected_tile = {"covered": 0, "reachable": 1, "uncovered": k + 1}[state]
            self.assertEqual(cell["tile"], expected_tile, f"cell {k}")
            self.assertEqual(cell["enabled"], state == "reachable", f"cell {k}")
            self.assertEqual(cell["cursor"], "pointer" if state == "reachable" else "default", f"cell {k}")
            self.assertEqual(cell["role"], "BUTTON")
            self.assertEqual(cell["name"], f"Cell {k}, row {(k - 1) // 8 + 1}, column {(k - 1) % 8 + 1}, {state}")
        self.assertEqual(shown["overlay"]["visible"], not over)
        self.assertEqual(shown["overlay"]["playing"], 0 if over else 1, "the clip plays while the overlay is shown")
        last = jumps[-1] if jumps else 1
        self.assertEqual((shown["overlay"]["left"], shown["overlay"]["top"]), (40 * ((last - 1) % 8), 40 * ((last - 1) // 8)))
        self.assertEqual(shown["end"]["visible"], over)
        return shown

    # ---- the board ----------------------------------------------------------------------------------

    def test_start_state(self):
        self.open_page()
        shown = self.assert_matches_replay([])
        self.assertEqual(shown["overlay"]["corner"], page_tables()["board"]["overlayBrown"],
                         "the clip's background is keyed to the overlay's brown")
        # Over cell 1 the pointer belongs to the piece; the page opens with the focus on Help.
        top = self.driver.execute_script(
            "const r = document.getElementById('tiles').getBoundingClientRect();"
            "return document.elementFromPoint(r.left + 20, r.top + 20).id")
        self.assertEqual(top, "Animate1")
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "BitBtn1")

    def test_the_piece_plays_the_clip(self):
        self.open_page()
        clip = self.assert_strip_holds_the_clip(1)
        # One endless animation of the strip, a frame a step, the clip's whole period long, on the clip's clock,
        # which started before the first game.
        [animation] = clip["animations"]
        self.assertEqual({k: v for k, v in animation.items() if k != "startTime"},
                         {"duration": clip["count"] * clip["frameMs"], "easing": f"steps({clip['count']})",
                          "iterations": "Infinity", "playState": "running"})
        self.assertLessEqual(animation["startTime"], clip["started"])
        # At each moment the strip shows the frame the clip's clock gives for it.
        sampled = self.clip(12, clip["frameMs"] * 0.45)["shown"]
        self.assertEqual([m["frame"] for m in sampled], [m["clock"] for m in sampled])
        self.assertGreaterEqual(len({m["frame"] for m in sampled}), 3)
        self.assert_plays_on_screen(clip, 1)
        # A jump moves the piece and keeps its clock.
        self.click_cell(18)
        self.assertEqual(self.clip()["animations"], [animation])
        self.assert_plays_on_screen(clip, 1)
        # Behind another tab the page plays nothing; in front again, the clip plays on its clock.
        self.driver.execute_script(
            "window.seenHidden = []; document.addEventListener('visibilitychange', () => seenHidden.push("
            "[document.visibilityState, document.getElementById('Animate1-frames').getAnimations().length]))")
        page = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        self.driver.close()
        self.driver.switch_to.window(page)
        self.wait_for(lambda: len(self.driver.execute_script("return seenHidden")) == 2)
        self.assertEqual(self.driver.execute_script("return seenHidden"), [["hidden", 0], ["visible", 1]])
        self.assertEqual(self.clip()["animations"], [animation])
        self.assert_plays_on_screen(clip, 1)

    def test_games(self):
        tour = [int(line) for line in subprocess.run([ARGS.tour], capture_output=True, text=True, check=True).stdout.split()]
        self.assertEqual(len(tour), 64)
        texts = header_texts()
        won, lost = texts["won"], texts["lost"]
        self.assertEqual(won, ["Congratulations!", "You have won the game..."])
        cases = [
            # name, jumps, end-of-game texts (headline, line) or None while the game goes on
            ("first jump", [18], None),
            ("three jumps", [11, 28, 45], None),
            ("seven jumps end a game", [18, 33, 27, 42, 36, 51, 57], tuple(lost)),
            ("a whole tour", tour[1:], tuple(won)),
        ]
        for name, jumps, end in cases:
            with self.subTest(name):
                self.open_page()
                for cell in jumps:
                    self.click_cell(cell)
                shown = self.assert_matches_replay(jumps)
                if end:
                    self.assertEqual((shown["end"]["headline"], shown["end"]["line"]), end)
                    self.assertEqual(shown["end"]["score"], str(len(jumps)))
                    # A click on the main window leaves the end-of-game window above it.
                    self.driver.find_element("id", "Form1-caption").click()
                    self.assertEqual(self.topmost_form_over("Win"), "Win")

    def test_covered_and_uncovered_cells_take_no_clicks(self):
        self.open_page()
        for cell in (1, 2, 64):
            self.driver.execute_script(f"document.querySelector('.cell[data-cell=\"{cell}\"]').click()")
        self.assert_matches_replay([])

    def test_play(self):
        cases = [
            # name, jumps before, how Play is pressed
            ("button in the middle of a game", [18, 33], lambda: self.driver.find_element("id", "BitBtn3").click()),
            ("Alt+P after the end", [18, 33, 27, 42, 36, 51, 57], lambda: self.keys("p", alt=True)),
            ("P with the focus on Help, twice", [11], lambda: (self.keys("p"), self.keys("p"))),
        ]
        for name, jumps, press in cases:
            with self.subTest(name):
                self.open_page()
                [started] = self.clip()["animations"]
                for cell in jumps:
                    self.click_cell(cell)
                self.driver.execute_script("document.getElementById('BitBtn1').focus()")
                end_open = self.visible("Win")
                playing = self.clip()["animations"]
                press()
                states, _, _ = replay_board([])
                shown = self.board()
                self.assertEqual(shown["score"], "0")
                self.assertEqual([c["tile"] for c in shown["cells"]],
                                 [{"covered": 0, "reachable": 1, "uncovered": k + 2}[s] for k, s in enumerate(states)])
                self.assertTrue(shown["overlay"]["visible"])
                self.assertEqual(self.visible("Win"), end_open, "Play leaves the end-of-game window as it was")
                # The clip stops with a game's end; after Play it plays on its clock, at the frame of the moment.
                self.assertEqual(playing, [] if end_open else [started])
                self.assertEqual(self.clip()["animations"], [started])

    def keys(self, key, alt=False):
        self.driver.execute_script(
            "document.activeElement.dispatchEvent(new KeyboardEvent('keydown', "
            "{key: arguments[0], altKey: arguments[1], bubbles: true}))", key, alt)

    # ---- what a screen reader reads: Chromium's accessibility tree over the DevTools protocol ----------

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
        jumps = [18, 33, 27, 42, 36, 51, 57]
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

    # ---- windows ------------------------------------------------------------------------------------

    def test_help_and_about(self):
        texts = header_texts()
        help_lines = texts["help"]
        self.assertEqual((len(help_lines), help_lines[0]), (35, "      Welcome to Pellarin!"))
        # The About window's controls by their names on the page, each with the one text it shows.
        about = {{"Label1": "About-Label1", "Label2": "About-Label2", "Label3": "About-Label3"}.get(name, name): text
                 for name, [text] in ((n, t) for n, t in texts.items() if n not in ("help", "won", "lost"))}
        self.assertEqual(about["Version"], "Version 1.0")
        self.assertEqual(len(about), 8)
        cases = [
            # name, how it is opened, window, caption, texts it shows (element -> text)
            ("Help button", lambda: self.driver.find_element("id", "BitBtn1").click(), "Help", "Pellarin - Help", None),
            ("Alt+H", lambda: self.keys("h", alt=True), "Help", "Pellarin - Help", None),
            ("About picture", lambda: self.driver.find_element("id", "Image65").click(), "AboutBox", "About", about),
        ]
        for name, open_window, window, caption, texts in cases:
            with self.subTest(name):
                self.open_page()
                open_window()
                self.assertTrue(self.visible(window))
                self.assertEqual(self.driver.find_element("id", f"{window}-caption").text, caption)
                if window == "Help":
                    self.assertEqual(self.driver.execute_script("return document.getElementById('Memo1').value"),
                                     "\n".join(help_lines))
                else:
                    shown = self.driver.execute_script("""
                        return Object.fromEntries(arguments[0].map((id) => {
                          const e = document.getElementById(id);
                          return [id, e.tagName === 'INPUT' ? e.value : e.textContent];
                        }))""", list(texts))
                    self.assertEqual(shown, texts)
                    self.assertIn(texts["About-Label3"], self.driver.find_element("id", window).text)
                # The board goes on taking clicks while the window is open, once the player has moved it aside.
                self.driver.execute_script(f"document.getElementById('{window}').style.left = '500px'")
                self.click_cell(18)
                self.assertEqual(self.board()["score"], "1")
                # It stays above the main window, which the click went to.
                self.assertEqual(self.topmost_form_over(window), window)
                # Opening it again leaves one window, where the player put it; OK hides it.
                self.driver.execute_script(f"document.getElementById('{window}').style.left = '0px'")
                open_window()
                self.assertEqual(self.driver.execute_script(f"return document.getElementById('{window}').style.left"), "0px")
                self.assertEqual(len(self.driver.find_elements("css selector", f"#{window}")), 1)
                self.driver.find_element("css selector", f"#{window} .bitbtn.ok").click()
                self.assertFalse(self.visible(window))

    def test_windows_follow_the_layout_tables(self):
        """Every control of the four windows lies where the desktop's table says, with its size, font and text."""
        tables = page_tables()
        self.assertEqual([w["name"] for w in tables["windows"]], ["Form1", "Win", "Help", "AboutBox"])
        self.open_page()
        for window in tables["windows"]:
            name = window["name"]
            with self.subTest(name):
                if name != "Form1":
                    self.driver.execute_script("document.getElementById(arguments[0]).hidden = false", name)
                shown = self.driver.execute_script("""
                    const form = document.getElementById(arguments[0]);
                    const client = form.querySelector('.client');
                    return {caption: document.getElementById(arguments[0] + '-caption').textContent,
                            width: client.clientWidth, height: client.clientHeight,
                            controls: Object.fromEntries([...form.querySelectorAll('[data-control]')].map((e) => {
                              const style = getComputedStyle(e);
                              const text = e.tagName === 'INPUT' ? e.value
                                  : e.classList.contains('bitbtn') ? e.querySelector('.text').textContent
                                  : e.tagName === 'TEXTAREA' || e.tagName === 'IMG' || e.children.length ? null
                                  : e.textContent;
                              return [e.dataset.control, {left: e.offsetLeft, top: e.offsetTop, width: e.offsetWidth,
                                      height: e.offsetHeight, size: parseFloat(style.fontSize),
                                      bold: Number(style.fontWeight) >= 700, color: style.color, text,
                                      family: e.dataset.font,  // the table font the page drew it in (page.js SetFont)
                                      stack: style.fontFamily, spacing: style.letterSpacing}];
                            }))};""", name)
                self.assertEqual((shown["caption"], shown["width"], shown["height"]),
                                 (window["caption"], window["width"], window["height"]))
                self.assertEqual(sorted(shown["controls"]), sorted(c["name"] for c in window["controls"]),
                                 "the page has an element for each row of the table and no other")
                for row in window["controls"]:
                    control = shown["controls"][row["name"]]
                    where = f"{name}.{row['name']}"
                    self.assertEqual((control["left"], control["top"]), (row["left"], row["top"]), where)
                    if not row["sizedByText"]:
                        self.assertEqual(control["width"], row["width"], where)
                        if not row["wordWrap"]:
                            self.assertEqual(control["height"], row["height"], where)
                    if row["text"] and control["text"] is not None:
                        self.assertEqual(control["text"], row["text"].replace("&", ""), where)
                    if row["font"] is not None:
                        font = row["font"]
                        self.assertEqual((control["family"], control["size"], control["bold"]),
                                         (font["name"], font["size"], font["bold"]), where)
                        # Drawn in the desktop's stand-ins for the table's font, the narrowed one narrowed.
                        narrowed = font["name"] == tables["fonts"]["narrowed"]
                        stack = [f.strip().strip('"') for f in control["stack"].split(",")]
                        self.assertEqual(stack, ([] if narrowed else [font["name"]]) + tables["fonts"]["standIns"]
                                         + ["sans-serif"], where)
                        self.assertEqual(control["spacing"] != "normal" and float(control["spacing"][:-2]) < 0,
                                         narrowed, where)
                        if font["color"] is not None:
                            self.assertEqual(control["color"], font["color"], where)

    def test_window_keys(self):
        from selenium.webdriver.common.keys import Keys
        cases = [
            # name, button that opens the window, window, focus on opening, key, window still open afterwards
            ("Enter on Help's OK", "BitBtn1", "Help", None, Keys.ENTER, False),
            ("Enter in the help text", "BitBtn1", "Help", "Memo1", Keys.ENTER, True),
            ("Escape in the help window", "BitBtn1", "Help", None, Keys.ESCAPE, True),
            ("Enter in the About e-mail box", "Image65", "AboutBox", None, Keys.ENTER, False),
            ("typing into the e-mail box", "Image65", "AboutBox", None, "x", True),
        ]
        for name, opener, window, focus, key, stays in cases:
            with self.subTest(name):
                self.open_page()
                self.driver.find_element("id", opener).click()
                if focus:
                    self.driver.find_element("id", focus).click()
                expected_focus = {"Help": "BUTTON", "AboutBox": "INPUT"}[window] if not focus else "TEXTAREA"
                self.assertEqual(self.driver.switch_to.active_element.tag_name.upper(), expected_focus)
                self.driver.switch_to.active_element.send_keys(key)
                self.assertEqual(self.visible(window), stays)
                self.assertEqual(self.driver.execute_script("return document.getElementById('Edit1').value"),
                                 "pellarin@example.org")

    def test_about_picture_tooltip(self):
        self.open_page()
        picture = self.driver.find_element("id", "Image65")
        self.assertEqual(picture.get_attribute("title"), "About")
        self.assertEqual(picture.value_of_css_property("cursor"), "pointer")

    def test_close_ends_pellarin(self):
        for name, close in (("button", lambda: self.driver.find_element("id", "BitBtn2").click()),
                            ("Alt+C", lambda: self.keys("c", alt=True))):
            with self.subTest(name):
                self.open_page()
                self.driver.find_element("id", "BitBtn1").click()
                close()
                shown = self.driver.execute_script(
                    "return [...document.querySelectorAll('.form')].filter((f) => !f.hidden).length")
                self.assertEqual(shown, 0)
                self.assertTrue(self.visible("ended"))

    # ---- failed start-ups ---------------------------------------------------------------------------

    def test_startup_errors(self):
        cases = [
            # variant, files left out, files replaced, kind, message, main window behind the box
            ("missing-graphics", ["graphics"], {}, "EFOpenError", "Cannot open file graphics", True),
            ("text-as-graphics", [], {"graphics": b"hello\n"}, "EJPEG", "JPEG error #53", True),
            ("empty-graphics", [], {"graphics": b""}, "EJPEG", "JPEG error #42", True),
            ("missing-clip", ["pellarin.vid"], {}, "Exception", "Cannot open AVI", False),
            ("clip-not-a-clip", [], {"pellarin.vid": b"RIFF....AVI LIST"}, "Exception", "Cannot open AVI", False),
            ("nothing-there", ["graphics", "pellarin.vid"], {}, "Exception", "Cannot open AVI", False),
        ]
        for variant, leave_out, replace, kind, message, behind in cases:
            with self.subTest(variant):
                self.open_page(variant, leave_out, replace)
                self.assertTrue(self.visible("ErrorBox"))
                self.assertEqual(self.driver.find_element("id", "ErrorBox-caption").text, "Application Error")
                text = self.driver.find_element("id", "ErrorBox-text").text
                self.assertIn(f"(error kind {kind}).", text)
                self.assertIn(message, text)
                self.assertEqual(self.visible("Form1"), behind)
                # No game started: no cell takes clicks and no cell shows a tile.
                self.assertEqual(self.driver.execute_script("return document.querySelectorAll('.cell[data-reachable]').length"), 0)
                self.assertEqual(self.driver.execute_script("return document.body.dataset.started || ''"), "")
                self.driver.find_element("css selector", "#ErrorBox button").click()
                self.assertTrue(self.visible("ended"))
                self.assertFalse(self.visible("Form1"))

    # ---- the desktop's bounds ----------------------------------------------------------------------

    def counts(self):
        return self.driver.execute_script("return Object.assign({}, window.PellarinCounts)")

    def js_heap_used(self):
        self.driver.execute_cdp_cmd("Performance.enable", {})
        metrics = self.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "JSHeapUsedSize")

    def hostile_cases(self, kind):
        """The helper's hostile files of one kind ("data" or "photo") with the desktop's verdict on each."""
        if not hasattr(PageTest, "_hostile"):
            PageTest._hostile_folder = tempfile.TemporaryDirectory(prefix="pellarin-hostile-")
            lines = subprocess.run([ARGS.hostile, PageTest._hostile_folder.name], capture_output=True, text=True,
                                   check=True).stdout
            PageTest._hostile = [line.split("\t") for line in lines.splitlines()]
        return [c for c in PageTest._hostile if (c[1] == "photo") == (kind == "photo")]

    def test_files_over_their_bound_sent_without_their_size(self):
        """A strip or clip over its file bound, sent without its length, is read no further than just past the
        bound and refused as the desktop refuses it."""
        for name, data_file, path, kind, message, reason in self.hostile_cases("data"):
            if name not in ("strip_over_4_MiB", "clip_of_200_MB"):
                continue
            with self.subTest(name):
                self.open_page(f"streamed-{name}", replace={data_file: pathlib.Path(path)})
                bound = (4 << 20) if data_file == "graphics" else (64 << 20)
                read = self.counts()["stripBytesRead" if data_file == "graphics" else "clipBytesRead"]
                self.assertGreater(read, bound)
                self.assertLessEqual(read, bound + (1 << 20))
                text = self.driver.execute_script("return document.getElementById('ErrorBox-text').textContent")
                self.assertTrue(text.startswith(f"{HEADLINE.format(kind=kind, message=message)}\n\n"), text)
                self.assertTrue(text.endswith(f"/: {reason}"), text)

    def box_text(self):
        return self.driver.execute_script(
            "return document.getElementById('ErrorBox-text').textContent.replace(/\u00a0/g, ' ')")

    def give_photo(self, path):
        """Gives the page a photo through its file button and waits for it to be taken or refused."""
        self.driver.find_element("id", "photo-file").send_keys(path)
        self.wait_for(lambda: self.visible("ErrorBox") or self.board()["score"] == "0", 60)

    def test_hostile_photos(self):
        """Each hostile photo is refused with pellarin-picture's own message, or taken and decoded at the size
        pellarin-picture decodes it at (a large JPEG at its reduced scale, never whole)."""
        cases = self.hostile_cases("photo")
        self.assertEqual(len(cases), 8)
        for name, _, path, _, message, size in cases:
            with self.subTest(name):
                self.open_page()
                self.click_cell(18)
                self.give_photo(path)
                counts = self.counts()
                if message:
                    self.assertTrue(self.visible("ErrorBox"))
                    self.assertEqual(self.driver.find_element("id", "ErrorBox-caption").text, "Pellarin")
                    self.assertEqual(self.box_text(), message)
                    self.assertEqual(counts["photoPixelsDecoded"], 0)
                    self.driver.find_element("css selector", "#ErrorBox button").click()
                    self.assertEqual(self.board()["score"], "1", "a refused photo leaves the game as it was")
                else:
                    self.assertFalse(self.visible("ErrorBox"), self.box_text())
                    self.assertEqual(self.board()["cells"][0]["tile"], -1, "cell 1 shows a piece of the photo")
                    width, height = (int(side) for side in size.split(" x "))
                    self.assertEqual(counts["photoPixelsDecoded"], width * height)
                self.assertLess(counts["longestTaskMs"], LONGEST_TASK_MS, counts)
                self.assertLess(self.js_heap_used(), 64 << 20)

    def test_refusal_after_a_refusal(self):
        """Each refusal of a photo gives that photo's own reason, never an earlier one's and never none: one the
        core refuses after another, and one the core passes that the browser cannot decode, in the page's own
        words."""
        refused = {name: (path, message) for name, _, path, _, message, _ in self.hostile_cases("photo") if message}
        folder = tempfile.mkdtemp(prefix="pellarin-photo-")
        # Chunks whole and their checksums right, but the image data is no zlib stream: only a decoder finds out.
        garbled = os.path.join(folder, "garbled.png")
        with open(garbled, "wb") as f:
            f.write(png(300, 200, photo_pixel, image_data=b"\xff" * 64))
        self.open_page()
        for name in ("a_gif.gif", "cut_short.png", "arithmetic.jpg"):
            path, message = refused[name]
            self.give_photo(path)
            self.assertEqual(self.box_text(), message)
            self.driver.find_element("css selector", "#ErrorBox button").click()
        self.give_photo(garbled)
        self.assertEqual(self.box_text(), "cannot read 'garbled.png': the browser cannot decode it")
        self.assertEqual(self.board()["score"], "0", "a refused photo leaves the game as it was")

    def test_hostile_data_files(self):
        """Each hostile strip and clip ends as it ends on the desktop, whose own code gave the verdict: in the
        error box with the same kind, message and reason, or in a game; within the desktop's bounds, by what
        the page counted."""
        cases = self.hostile_cases("data")
        self.assertEqual(len(cases), 12)
        for name, data_file, path, kind, message, reason in cases:
            with self.subTest(name):
                self.open_page(f"hostile-{name}", replace={data_file: pathlib.Path(path)})
                counts = self.counts()
                size = os.path.getsize(path)
                strip = data_file == "graphics"
                if kind:
                    self.assertTrue(self.visible("ErrorBox"), counts)
                    self.assertEqual(self.driver.find_element("id", "ErrorBox-caption").text, "Application Error")
                    text = self.driver.execute_script("return document.getElementById('ErrorBox-text').textContent.replace(/\u00a0/g, ' ')")
                    head, detail = text.rsplit("\n\n", 1)
                    self.assertEqual(head, HEADLINE.format(kind=kind, message=message))
                    self.assertTrue(detail.startswith(f"In the folder {self.url}hostile-{name}/: "), detail)
                    if "#" in message:  # the desktop's reason there is libjpeg's own words
                        self.assertTrue(detail.endswith(f": picture 'graphics' cannot be decoded: {message}"), detail)
                    else:
                        self.assertTrue(detail.endswith(f"/: {reason}"), detail)
                    self.assertEqual(self.driver.execute_script("return document.body.dataset.started || ''"), "")
                    # Nothing of a refused file was decoded or made.
                    self.assertEqual(counts["stripPixelsDecoded" if strip else "clipFramesMade"], 0)
                    self.assertEqual(self.visible("Form1"), strip, "a refused clip stops the page before its window")
                else:
                    self.assertEqual(self.driver.execute_script("return document.body.dataset.started || ''") != "", True)
                    self.assertFalse(self.visible("ErrorBox"))
                    self.assertLessEqual(counts["clipFramesMade"], 17)
                # A file over its bound is refused unread, the server having given its size; any other is read
                # once, whole.
                bound = (4 << 20) if strip else (64 << 20)
                self.assertEqual(counts["stripBytesRead" if strip else "clipBytesRead"], 0 if size > bound else size)
                # What was decoded stays within the desktop's bounds: the strip's pixels, scans and blocks; the
                # clip's budget, and its frame data read no more than once.
                self.assertLessEqual(counts["stripPixelsDecoded"], 1 << 22)
                self.assertLessEqual(counts["stripScans"], 501)
                self.assertLessEqual(counts["stripBlocks"], (1 << 20) + 2048 * 2048 // 64)
                self.assertLessEqual(counts["clipBudgetedBytes"], 16 << 20)
                self.assertLessEqual(counts["clipFrameBytesRead"], counts["clipBytesRead"])
                # The main thread never ran a task long enough to be felt.
                self.assertLess(counts["longestTaskMs"], LONGEST_TASK_MS, counts)
                self.assertLess(self.js_heap_used(), 64 << 20)

    def unread_strip_verdict(self):
        """The desktop's kind and message for a strip it refuses unread (its file over the bound)."""
        case = next(c for c in self.hostile_cases("data") if c[0] == "strip_over_4_MiB")
        return case[3], case[4], case[5]

    def test_trickling_strip(self):
        """A strip that trickles in at 100 bytes a second ends in the error box, which names the file and says it
        came too slowly: refused unread, as the desktop refuses a strip it cannot read."""
        kind, message, _ = self.unread_strip_verdict()
        self.open_page("trickle", replace={"graphics.trickle": b""})
        self.assertTrue(self.visible("ErrorBox"))
        head, detail = self.box_text().rsplit("\n\n", 1)
        self.assertEqual(head, HEADLINE.format(kind=kind, message=message))
        self.assertEqual(detail, f"In the folder {self.url}trickle/: cannot read picture 'graphics': it came too "
                                 "slowly (fewer than 1000 bytes a second after 15 seconds)")
        self.assertEqual(self.counts()["stripPixelsDecoded"], 0)

    def test_endless_strip_under_the_worker(self):
        """With the service worker in control, an endless strip is read by the page no further than its bound and
        refused as the desktop refuses a strip over it, and the worker neither stores it nor reads it much further:
        the cache keeps the strip it had."""
        kind, message, reason = self.unread_strip_verdict()
        with browser.page_folder(ARGS.site) as folder:
            with browser.serve(folder) as url:
                self.driver.get(url)
                self.wait_until_started()
                cached = """
                    const done = arguments[arguments.length - 1];
                    navigator.serviceWorker.ready.then(async () => {
                      while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 20));
                      const cache = await caches.open((await caches.keys())[0]);
                      const strip = await cache.match('graphics');
                      done(strip ? (await strip.arrayBuffer()).byteLength : -1);
                    }).catch((e) => done(String(e)));"""
                size = os.path.getsize(os.path.join(folder, "graphics"))
                self.assertEqual(self.driver.execute_async_script(cached), size)
                with open(os.path.join(folder, "graphics.endless"), "w"):
                    pass
                self.driver.refresh()
                self.wait_for(lambda: self.visible("ErrorBox"), 60)
                head, detail = self.box_text().rsplit("\n\n", 1)
                self.assertEqual(head, HEADLINE.format(kind=kind, message=message))
                self.assertTrue(detail.endswith(f"/: {reason}"), detail)
                self.assertLessEqual(self.counts()["stripBytesRead"], (4 << 20) + (1 << 20))
                # The server sends until the worker's copy, too, has stopped reading.
                sent = os.path.join(folder, "graphics.endless.sent")
                self.wait_for(lambda: os.path.exists(sent), 60)
                with open(sent) as f:
                    self.assertLess(int(f.read()), 64 << 20, "the worker read the endless body on")
                self.assertEqual(self.driver.execute_async_script(cached), size)
                # A new version's worker installs while the strip is endless: its install step reads the strip no
                # further either, and caches every other file but not the strip.
                os.remove(sent)
                worker = os.path.join(folder, "sw.js")
                with open(worker, encoding="utf-8") as f:
                    text = f.read()
                with open(worker, "w", encoding="utf-8") as f:
                    f.write(re.sub(r"const kVersion = '[^']*';", "const kVersion = 'next';", text))
                installed = self.driver.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    (async () => {
                      const registration = await navigator.serviceWorker.getRegistration();
                      await registration.update();
                      while (!(await caches.keys()).includes('pellarin-next') || registration.installing ||
                             registration.waiting) await new Promise((r) => setTimeout(r, 50));
                      const cache = await caches.open('pellarin-next');
                      done((await cache.keys()).map((r) => new URL(r.url).pathname));
                    })().catch((e) => done(String(e)));""")
                self.assertIsInstance(installed, list, installed)
                self.assertIn("/pellarin.vid", installed)
                self.assertNotIn("/graphics", installed)
                self.wait_for(lambda: os.path.exists(sent), 60)
                with open(sent) as f:
                    self.assertLess(int(f.read()), 64 << 20, "the install step read the endless body on")

    # ---- a photo of the player's own ----------------------------------------------------------------

    def test_photo(self):
        folder = tempfile.mkdtemp(prefix="pellarin-photo-")
        photo = os.path.join(folder, "photo.png")
        with open(photo, "wb") as f:
            f.write(png(300, 200, photo_pixel))
        tiny = os.path.join(folder, "tiny.png")
        with open(tiny, "wb") as f:
            f.write(png(63, 80, lambda x, y: (9, 9, 9)))

        def choose(path):
            self.driver.find_element("id", "photo-file").send_keys(path)

        def drop(path):
            with open(path, "rb") as f:
                data = list(f.read())
            self.driver.execute_script("""
              const file = new File([new Uint8Array(arguments[0])], 'photo.png', {type: 'image/png'});
              const transfer = new DataTransfer();
              transfer.items.add(file);
              document.getElementById('Panel1').dispatchEvent(
                  new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));""", data)

        for name, give in (("file button", choose), ("dropped", drop)):
            with self.subTest(name):
                self.open_page()
                self.click_cell(18)
                requests = ("return performance.getEntriesByType('resource')"
                            ".filter((r) => !r.name.endsWith('/graphics')).length")
                before = self.driver.execute_script(requests)
                give(photo)
                self.wait_for(lambda: self.board()["score"] == "0")
                # The line under the window says which photo the board now hides.
                self.wait_for(lambda: self.visible("photo-taken"))
                self.assertEqual(self.driver.find_element("id", "photo-name").text, "photo.png")
                # The photo stays in the browser: reading it, the page asked nothing of the server.
                self.assertEqual(self.driver.execute_script(requests), before)
                shown = self.board()
                tiles = [c["tile"] for c in shown["cells"]]
                # The faces are the game's own; cell 1 shows the top-left quarter of the centre square.
                self.assertEqual([k for k, t in enumerate(tiles, 1) if t == 1], [11, 18])
                self.assertEqual(tiles.count(0), 61)
                self.assertEqual(tiles[0], -1, "cell 1 shows a piece of the photo, not of the strip")
                self.assertEqual(self.pixel(20, 20), list(QUARTERS[(0, 0)]))
                # A jump uncovers the photo's piece there: cell 18 lies in the top-left quarter too.
                self.click_cell(18)
                self.assertEqual(self.pixel(60, 100), list(QUARTERS[(0, 0)]))
                # Cell 64 would show the bottom-right quarter; the margins never appear.
        with self.subTest("too small"):
            self.open_page()
            choose(tiny)
            self.wait_for(lambda: self.visible("ErrorBox"))
            self.assertEqual(self.driver.find_element("id", "ErrorBox-caption").text, "Pellarin")
            self.assertIn("at least 64 x 64", self.driver.find_element("id", "ErrorBox-text").text)
            # The sizes break at none of their blanks.
            message = self.driver.execute_script("return document.getElementById('ErrorBox-text').textContent")
            self.assertIn("63\u00a0x\u00a080", message)
            self.assertIn("64\u00a0x\u00a064", message)
            self.driver.find_element("css selector", "#ErrorBox button").click()
            self.assertTrue(self.visible("Form1"), "a refused photo leaves the game as it was")
            self.assertEqual(self.board()["cells"][10]["tile"], 1)

    # ---- phones, large and high-density screens ---------------------------------------------------------

    @contextlib.contextmanager
    def screen(self, width, height, ratio, mobile):
        """The browser as a screen of `width` x `height` layout pixels at device scale `ratio`, a touch phone's when
        `mobile`."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": mobile, "maxTouchPoints": 5})
        try:
            yield
        finally:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def placement(self, element_id):
        """Where an element lies against the visible area (window.visualViewport), the page's sideways scroll and the
        windows' scale."""
        return self.driver.execute_script("""
            const r = document.getElementById(arguments[0]).getBoundingClientRect();
            const v = window.visualViewport;
            return {left: r.left - v.offsetLeft, top: r.top - v.offsetTop, right: r.right - v.offsetLeft,
                    bottom: r.bottom - v.offsetTop, width: r.width, viewWidth: v.width, viewHeight: v.height,
                    pageLeft: v.pageLeft, scrollWidth: document.documentElement.scrollWidth,
                    scale: parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--scale'))}""",
                                          element_id)

    def assert_in_view(self, element_id):
        at = self.placement(element_id)
        self.assertEqual(at["pageLeft"], 0, "the page is not scrolled sideways")
        self.assertLessEqual(at["scrollWidth"], at["viewWidth"], "nothing reaches past the right edge")
        self.assertGreaterEqual(min(at["left"], at["top"]), 0, element_id)
        self.assertLessEqual(at["right"], at["viewWidth"] + 0.01, element_id)
        self.assertLessEqual(at["bottom"], at["viewHeight"] + 0.01, element_id)
        return at

    def tap(self, element_id=None, css=None):
        """A finger's tap on the middle of an element, through the DevTools protocol's touch input."""
        x, y = self.driver.execute_script("""
            const e = arguments[0] ? document.getElementById(arguments[0]) : document.querySelector(arguments[1]);
            const r = e.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2]""", element_id, css)
        point = {"x": x, "y": y, "radiusX": 2, "radiusY": 2, "force": 1, "id": 0}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def test_phones(self):
        cases = [
            # name, width, height, device scale
            ("upright phone", 360, 640, 3),
            ("sideways phone", 640, 360, 3),
            ("small phone", 320, 568, 2),
        ]
        for name, width, height, ratio in cases:
            with self.subTest(name), self.screen(width, height, ratio, True):
                self.open_page()
                at = self.assert_in_view("Form1")
                self.assert_in_view("photo")
                self.assertEqual(at["scale"] * ratio, round(at["scale"] * ratio), "whole device pixels per pixel")
                self.assertEqual(self.board()["blocks"], round(at["scale"] * ratio))
                # A tap plays at once: the page leaves double taps to nothing, pinches still zoom.
                self.assertEqual(self.driver.execute_script(
                    "return getComputedStyle(document.body).touchAction"), "manipulation")
                self.tap(css='.cell[data-cell="18"]')
                self.wait_for(lambda: self.board()["score"] == "1")
                self.assert_matches_replay([18])
                for opener, window in (("BitBtn1", "Help"), ("Image65", "AboutBox")):
                    self.tap(opener)
                    self.wait_for(lambda: self.visible(window))
                    self.assert_in_view(window)
                    self.tap(css=f"#{window} .bitbtn.ok")
                    self.wait_for(lambda: not self.visible(window))
                for cell in (33, 27, 42, 36, 51, 57):
                    self.tap(css=f'.cell[data-cell="{cell}"]')
                self.wait_for(lambda: self.visible("Win"))
                self.assert_in_view("Win")
                # Pinching still zooms, and leaves the windows' scale as it was. (Headless Chromium synthesizes a
                # pinch from its default pointer, not from a touch screen.)
                self.driver.execute_cdp_cmd("Input.synthesizePinchGesture", {
                    "x": width / 2, "y": height / 2, "scaleFactor": 2, "gestureSourceType": "default"})
                self.wait_for(lambda: self.driver.execute_script("return window.visualViewport.scale") > 1.9)
                self.assertEqual(self.placement("Form1")["scale"], at["scale"])

    def test_phone_turned(self):
        # A phone turned sideways and back while Help is open: the windows scale and move into view again.
        with self.screen(360, 640, 3, True):
            self.open_page()
            self.tap("BitBtn1")
            self.wait_for(lambda: self.visible("Help"))
            for width, height in ((640, 360), (360, 640)):
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
                self.wait_for(lambda: self.placement("Form1")["viewWidth"] == width)
                self.wait_for(lambda: self.placement("Form1")["left"] >= 0 and
                              self.placement("Help")["bottom"] <= height)
                for window in ("Form1", "Help"):
                    self.assert_in_view(window)

    def test_large_screens(self):
        cases = [
            # name, width, height, device scale, the scale the windows take
            ("desktop", 900, 700, 1, 1),
            ("full HD", 1920, 1080, 1, 2),
            ("4K", 3840, 2160, 1, 4),
            ("high-density laptop", 1366, 768, 2, 1.5),
        ]
        for name, width, height, ratio, scale in cases:
            with self.subTest(name), self.screen(width, height, ratio, False):
                self.open_page()
                at = self.assert_in_view("Form1")
                self.assertEqual(at["scale"], scale)
                self.assertAlmostEqual(at["width"], 494 * scale, delta=0.01)
                self.assert_matches_replay([])
                self.assert_strip_holds_the_clip(round(scale * ratio))
                self.click_cell(18)
                self.assert_matches_replay([18])

    def test_the_piece_follows_the_scale(self):
        # A window made larger, then smaller again: the strip is drawn again at the new device pixels, and the clip
        # plays on its clock.
        with self.screen(900, 700, 1, False):
            self.open_page()
            [started] = self.clip()["animations"]
            for width, height, scale in ((1920, 1080, 2), (900, 700, 1)):
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
                self.wait_for(lambda: self.placement("Form1")["scale"] == scale)
                clip = self.assert_strip_holds_the_clip(scale)
                self.assertEqual(clip["animations"], [started])
                self.assert_plays_on_screen(clip, scale)

    def test_crisp_at_device_scale_2(self):
        with self.screen(800, 600, 2, False):
            self.open_page()
            self.click_cell(18)
            # Every tile read back from the canvas is its source tile, each pixel a 2 x 2 block.
            shown = self.assert_matches_replay([18])
            self.assertEqual(shown["blocks"], 2)
            pictures = self.driver.execute_script("""
                return [...document.querySelectorAll('#Form1 img, #Form1 .glyph, #Form1 canvas')]
                    .map((e) => getComputedStyle(e).imageRendering)""")
            self.assertEqual(set(pictures), {"pixelated"})
            clip = self.assert_strip_holds_the_clip(2)
            self.assert_plays_on_screen(clip, 2)

    # ---- offline and from a file ------------------------------------------------------------------------

    def wait_until_started(self):
        self.wait_for(lambda: self.driver.execute_script("return document.body.dataset.started || ''"), 30)

    def test_offline(self):
        with browser.page_folder(ARGS.site) as folder:
            server = browser.serve(folder)
            url = server.__enter__()
            try:
                self.driver.get(url)
                self.wait_until_started()
                # One visit: the service worker takes over the page with every file of the site in its cache.
                cached = self.driver.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    navigator.serviceWorker.ready.then(async () => {
                      while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 20));
                      const names = await caches.keys();
                      const cache = await caches.open(names[0]);
                      done({names, files: (await cache.keys()).map((r) => new URL(r.url).pathname)});
                    }).catch((e) => done({error: String(e)}));""")
                self.assertNotIn("error", cached)
                self.assertEqual(len(cached["names"]), 1)
                served = {"/" + os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
                          for root, _, names in os.walk(folder) for name in names} - {"/sw.js"}
                self.assertLessEqual(served, set(cached["files"]))
                # A browser offers to install it.
                errors = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
                self.assertEqual(errors, [])
                # A new version's files are used on the next load.
                with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
                    page = f.read()
                with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
                    f.write(page.replace("<body>", '<body data-version="next">'))
                self.driver.refresh()
                self.wait_until_started()
                self.assertEqual(self.driver.execute_script("return document.body.dataset.version"), "next")
                # The network off, the server gone: a reload plays from the cache.
                self.driver.execute_cdp_cmd("Network.enable", {})
                self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                    "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
                server.__exit__(None, None, None)
                server = None
                self.driver.refresh()
                self.wait_until_started()
                self.click_cell(18)
                self.assert_matches_replay([18])
            finally:
                self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                    "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
                self.driver.execute_cdp_cmd("Network.disable", {})
                if server:
                    server.__exit__(None, None, None)

    def cell_states(self):
        """Each cell's state as its name gives it, and the score."""
        names = self.driver.execute_script(
            "return [...document.querySelectorAll('.cell')].map((c) => c.getAttribute('aria-label'))")
        return [name.rsplit(", ", 1)[1] for name in names], self.driver.find_element("id", "Label1").text

    def test_from_a_file(self):
        with self.subTest("the page in one file"):
            self.open_page()
            clip = self.clip()
            self.driver.get("file://" + os.path.abspath(ARGS.one_file))
            self.wait_until_started()
            self.assert_plays_on_screen(clip, 1)
            self.click_cell(18)
            states, score, _ = replay_board([18])
            self.assertEqual(self.cell_states(), (states, str(score)))
            # The tiles are the strip's: the uncovered cell shows its own piece, not a covered face.
            self.assertNotEqual(self.driver.execute_script(
                "return Array.from(document.getElementById('tiles').getContext('2d').getImageData(60, 60, 1, 1).data)"),
                [0, 0, 0, 0])
        with self.subTest("the served page opened as a file"):
            self.driver.get("file://" + os.path.join(os.path.abspath(ARGS.site), "index.html"))
            self.wait_for(lambda: self.visible("from-file"))
            self.assertIn("python3 -m http.server", self.driver.find_element("id", "from-file").text)
            link = self.driver.find_element("css selector", "#from-file a").get_attribute("href")
            self.assertEqual(link, "file://" + os.path.abspath(ARGS.one_file))
            self.assertFalse(self.visible("Form1"))

    # Every picture of every window, shown or not: each <img>'s and each glyph's pixels, drawn into a canvas and
    # read back, by the window, the control and what it holds ("Win-Image1 img", "Form1-BitBtn1 glyph").
    READ_PICTURES = """
    const done = arguments[arguments.length - 1];
    (async () => {
      const out = {};
      const Pixels = async (url) => {
        const image = new Image();
        image.src = url;
        try { await image.decode(); } catch { return null; }
        const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight).getContext('2d');
        canvas.drawImage(image, 0, 0);
        const data = canvas.getImageData(0, 0, image.naturalWidth, image.naturalHeight).data;
        let hash = 0;
        for (const byte of data) hash = (hash * 31 + byte) >>> 0;
        return `${image.naturalWidth}x${image.naturalHeight}:${hash}`;
      };
      const Name = (element, what) => {
        const control = element.closest('[data-control]');
        return `${element.closest('section').id}-${control ? control.dataset.control : 'caption'} ${what}`;
      };
      for (const img of document.querySelectorAll('.form img')) out[Name(img, 'img')] = await Pixels(img.src);
      for (const glyph of document.querySelectorAll('.glyph')) {
        const url = getComputedStyle(glyph).backgroundImage.match(/^url\\("(.*)"\\)$/);
        out[Name(glyph, 'glyph')] = url ? await Pixels(url[1]) : null;
      }
      done(out);
    })().catch((e) => done({error: String(e)}));
    """

    def test_one_file_page_is_whole(self):
        """The page in one file, copied alone into an empty folder, makes no request but for itself, and shows
        every picture of every window as the served page does (the buttons' glyphs, the About picture, the end
        window's picture), by their pixels and by screenshots of the main window's buttons and About picture."""
        self.open_page()
        served = self.driver.execute_async_script(self.READ_PICTURES)
        shots = {name: self.driver.find_element("id", name).screenshot_as_base64
                 for name in ("BitBtn1", "BitBtn2", "BitBtn3", "Image65")}
        self.assertNotIn("error", served)
        for name in ("Form1-BitBtn1 glyph", "Form1-BitBtn2 glyph", "Form1-BitBtn3 glyph", "Form1-Image65 img",
                     "Win-Image1 img", "Win-BitBtn1 glyph", "AboutBox-Image1 img", "Help-BitBtn1 glyph"):
            self.assertIn(name, served)
        self.assertNotIn(None, served.values(), served)
        with tempfile.TemporaryDirectory(prefix="pellarin-alone-") as folder:
            alone = os.path.join(folder, "pellarin.html")
            shutil.copyfile(ARGS.one_file, alone)
            with browser.chromium(900, 700, log_requests=True) as driver:
                driver.get_log("performance")  # the browser's own start page's requests
                driver.get("file://" + alone)
                deadline = time.time() + 30
                while not driver.execute_script("return document.body.dataset.started || ''"):
                    self.assertLess(time.time(), deadline, "the page in one file did not start")
                    time.sleep(0.05)
                shown = driver.execute_async_script(self.READ_PICTURES)
                alone_shots = {name: driver.find_element("id", name).screenshot_as_base64 for name in shots}
                requests = [json.loads(entry["message"])["message"] for entry in driver.get_log("performance")]
        # What the page asked for (the browser's own start page asks for its parts meanwhile).
        urls = [m["params"]["request"]["url"] for m in requests
                if m["method"] == "Network.requestWillBeSent" and m["params"].get("documentURL") == "file://" + alone]
        self.assertIn("file://" + alone, urls)
        self.assertEqual([u for u in urls if u != "file://" + alone and not u.startswith(("data:", "blob:"))], [])
        self.assertEqual(shown, served)
        for name, shot in shots.items():
            self.assertEqual(alone_shots[name], shot, f"{name} looks as it does on the served page")

    # ---- text ---------------------------------------------------------------------------------------

    def test_text_fits(self):
        help_lines = header_texts()["help"]
        self.open_page()
        self.driver.find_element("id", "BitBtn1").click()
        self.driver.find_element("id", "Image65").click()
        shown = self.driver.execute_script("""
            const $ = (id) => document.getElementById(id);
            const memo = $('Memo1'), style = getComputedStyle(memo);
            // The baseline of a block laid out as `element`'s box and font: a zero-height inline-block sits on it.
            const baseline = (element, text) => {
              const box = element.getBoundingClientRect(), s = getComputedStyle(element);
              const probe = document.createElement('div');
              for (const p of ['font', 'letterSpacing', 'lineHeight', 'paddingTop', 'borderTopWidth', 'borderTopStyle',
                               'boxSizing', 'height'])
                probe.style[p] = s[p];
              Object.assign(probe.style, {position: 'fixed', left: `${box.left}px`, top: `${box.top}px`,
                                          whiteSpace: 'pre', visibility: 'hidden'});
              const mark = document.createElement('span');
              mark.style.display = 'inline-block';
              probe.append(text, mark);
              document.body.append(probe);
              const y = mark.getBoundingClientRect().bottom;
              probe.remove();
              return y;
            };
            const range = document.createRange();
            const textBox = (element) => { range.selectNodeContents(element); return range.getBoundingClientRect(); };
            const panel = $('About-Label3').parentElement.getBoundingClientRect();
            return {
              rows: (memo.scrollHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom))
                    / parseFloat(style.lineHeight),
              readmeRight: textBox($('About-Label3')).right, frameRight: panel.right - 2,
              labels: ['About-Label1', 'About-Label2'].map((id) => {
                const label = $(id), field = $(label.htmlFor);
                return {label: baseline(label, label.textContent), field: baseline(field, field.value),
                        gap: field.getBoundingClientRect().left - textBox(label).right};
              }),
            };""")
        self.assertEqual(shown["rows"], len(help_lines), "each line of the help text is one row")
        self.assertLessEqual(shown["readmeRight"], shown["frameRight"], "the read-me line stays inside its frame")
        for label in shown["labels"]:
            self.assertAlmostEqual(label["label"], label["field"], delta=0.5, msg="a label on its field's baseline")
            self.assertGreaterEqual(label["gap"], 2, "a label clear of its field")

    def pixel(self, x, y):
        return self.driver.execute_script(
            "return Array.from(document.getElementById('tiles').getContext('2d').getImageData(arguments[0], arguments[1], 1, 1)"
            ".data.slice(0, 3))", x, y)

    def wait_for(self, condition, seconds=15):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if condition():
                return
            time.sleep(0.05)
        self.fail("timed out")


    # ---- keys without a pointer: the board as a grid, the jump digits, the windows' focus -------------------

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
        tour = [int(line) for line in subprocess.run([ARGS.tour], capture_output=True, text=True, check=True).stdout.split()][1:]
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
        self.press("1")
        self.assertEqual(self.board_score(), "2")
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
        self.assertTrue(self.visible("ended"))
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


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--one-file", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--tour", required=True)
    parser.add_argument("--texts", required=True)
    parser.add_argument("--hostile", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
