#!/usr/bin/python3
# What the page's tests share: the page served and opened in headless Chromium, read back (the board, the clip, the
# windows) and compared with pellarin-replay, ui/'s tables and texts (web_texts), and the games game/ holds (web_tour).
"""The fixture of the page's tests (page_*_test.py, and phone_test.py): PageTest and the readers of the page.

Each test file runs with the same arguments:
  --site DIR  --one-file PAGE  --replay PROGRAM  --tour PROGRAM  --texts PROGRAM  --hostile PROGRAM
"""
import argparse
import contextlib
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # no byte-code cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

# The arguments every test file runs with, filled in by main() before the tests run.
ARGS = argparse.Namespace()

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


def printed_game(*options):
    """A game as game/knights_tour.h holds it, printed by web_tour: the whole tour from the corner (64 cells from
    cell 1), or with "--shortest" the seven jumps from cell 1 that end a game lost."""
    return [int(line) for line in subprocess.run([ARGS.tour, *options], capture_output=True, text=True,
                                                 check=True).stdout.split()]


def page_tables():
    """The page's tables as the desktop's C++ writes them (web_texts --tables): windows, board, errors."""
    return json.loads(subprocess.run([ARGS.texts, "--tables"], capture_output=True, text=True, check=True).stdout)


def caption_key(window, name, tables=None):
    """The key the caption of control `name` in `window` marks with its "&", as the page's key events give it ("p"),
    from `tables` (by default the tables web_texts prints)."""
    [form] = [w for w in (tables or page_tables())["windows"] if w["name"] == window]
    [row] = [c for c in form["controls"] if c["name"] == name]
    return row["text"][row["text"].index("&") + 1].lower()


def header_texts():
    """The windows' texts as the program's header holds them: name -> texts in order, from web_texts."""
    out = subprocess.run([ARGS.texts], capture_output=True, text=True, check=True).stdout
    texts = {}
    for line in out.split("\n")[:-1]:
        name, text = line.split("\t", 1)
        texts.setdefault(name, []).append(text)
    return texts


class PageTest(unittest.TestCase):
    """The page served from copies of the built site and opened in one headless Chromium for the class; what the
    tests of every subject read the page with."""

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
        if "_hostile_folder" in cls.__dict__:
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

    def keys(self, key, alt=False):
        self.driver.execute_script(
            "document.activeElement.dispatchEvent(new KeyboardEvent('keydown', "
            "{key: arguments[0], altKey: arguments[1], bubbles: true}))", key, alt)

    def counts(self):
        return self.driver.execute_script("return Object.assign({}, window.PellarinCounts)")

    def js_heap_used(self):
        self.driver.execute_cdp_cmd("Performance.enable", {})
        metrics = self.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "JSHeapUsedSize")

    def hostile_cases(self, kind):
        """The helper's hostile files of one kind ("data" or "photo") with the desktop's verdict on each."""
        cls = type(self)
        if "_hostile" not in cls.__dict__:
            cls._hostile_folder = tempfile.TemporaryDirectory(prefix="pellarin-hostile-")
            lines = subprocess.run([ARGS.hostile, cls._hostile_folder.name], capture_output=True, text=True,
                                   check=True).stdout
            cls._hostile = [line.split("\t") for line in lines.splitlines()]
        return [c for c in cls._hostile if (c[1] == "photo") == (kind == "photo")]

    def box_text(self):
        return self.driver.execute_script(
            "return document.getElementById('ErrorBox-text').textContent.replace(/\u00a0/g, ' ')")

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

    def tap_a_game_through_its_windows(self, check_window=None):
        """Taps land: the first jump of the shortest game, each window a tap opens (in view) and its OK, then the
        rest of the game to the end window, in view. `check_window(name)`, if given, looks at each window while it
        is open."""
        game = printed_game("--shortest")
        self.tap(css=f'.cell[data-cell="{game[0]}"]')
        self.wait_for(lambda: self.board()["score"] == "1")
        self.assert_matches_replay(game[:1])
        for opener, window in (("BitBtn1", "Help"), ("Image65", "AboutBox")):
            self.tap(opener)
            self.wait_for(lambda: self.visible(window))
            self.assert_in_view(window)
            if check_window:
                check_window(window)
            self.tap(css=f"#{window} .bitbtn.ok")
            self.wait_for(lambda: not self.visible(window))
        for cell in game[1:]:
            self.tap(css=f'.cell[data-cell="{cell}"]')
        self.wait_for(lambda: self.visible("Win"))
        self.assert_in_view("Win")
        if check_window:
            check_window("Win")

    def tap(self, element_id=None, css=None):
        """A finger's tap on the middle of an element, through the DevTools protocol's touch input."""
        x, y = self.driver.execute_script("""
            const e = arguments[0] ? document.getElementById(arguments[0]) : document.querySelector(arguments[1]);
            const r = e.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2]""", element_id, css)
        point = {"x": x, "y": y, "radiusX": 2, "radiusY": 2, "force": 1, "id": 0}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def wait_until_started(self):
        self.wait_for(lambda: self.driver.execute_script("return document.body.dataset.started || ''"), 30)

    def wait_for(self, condition, seconds=15):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if condition():
                return
            time.sleep(0.05)
        self.fail("timed out")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--one-file", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--tour", required=True)
    parser.add_argument("--texts", required=True)
    parser.add_argument("--hostile", required=True)
    _, rest = parser.parse_known_args(namespace=ARGS)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
