#!/usr/bin/python3
# The page on phones: the main window arranged around the board (squares, touch targets, text sizes, every window in
# view, taps that land, the same controls in the same order), each other window and the error box arranged for the
# phone (fits, text and target sizes, crisp pictures, controls apart, the focus), the windows as on the desktop again
# on a wide screen, and every caption inside its control in every window, on a phone and as on the desktop. Run with the page's tests' arguments; it uses their fixture, page_fixture.py.
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_fixture  # noqa: E402

# A finger's target and the smallest text, in layout (CSS) pixels.
TOUCH_PX = 44
TEXT_PX = 14

# What the main window's controls show on the screen: for each control of the table, its box against the visible
# area, the size its text is drawn at (the font's size times the scale it is drawn at) and whether a tap on its
# middle reaches it; the board's squares; the photo line's text size.
READ_ARRANGEMENT = """
const form = document.getElementById('Form1');
const v = window.visualViewport;
const drawn = (e) => {
  const r = e.getBoundingClientRect();
  const s = e.offsetWidth ? r.width / e.offsetWidth : 1;
  return {left: r.left - v.offsetLeft, top: r.top - v.offsetTop, right: r.right - v.offsetLeft,
          bottom: r.bottom - v.offsetTop, width: r.width, height: r.height, scale: s};
};
const controls = {};
for (const e of form.querySelectorAll('.client [data-control]')) {
  const box = drawn(e);
  const text = e.classList.contains('bitbtn') ? e.querySelector('.text') : e;
  const hit = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  controls[e.dataset.control] = {...box, textPx: parseFloat(getComputedStyle(text).fontSize) * box.scale,
                                 hasText: Boolean(text.textContent.trim()) && !e.querySelector('canvas'),
                                 hit: Boolean(hit && (hit === e || e.contains(hit)))};
}
const cell = drawn(document.querySelector('.cell[data-cell="1"]'));
const photo = document.getElementById('photo');
return {controls, cell, view: {width: v.width, height: v.height}, ratio: devicePixelRatio,
        photoPx: parseFloat(getComputedStyle(photo).fontSize), photo: drawn(photo),
        scale: parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--scale'))};
"""

# The main window's close box against what lies round it: the first 44 px square, tried a quarter pixel apart, that
# holds the box it draws and whose four corners a tap reaches it at; every control and square that a tap reaching the
# close box lands on, tried a pixel apart round it; and each square whose corners and middle a tap does not reach (on
# it or on the piece standing on it).
READ_CLOSE_BOX = """
const form = document.getElementById('Form1');
const close = form.querySelector('.close-box');
const reaches = (e, x, y) => { const hit = document.elementFromPoint(x, y); return Boolean(hit && (hit === e || e.contains(hit))); };
const c = close.getBoundingClientRect();
const side = arguments[0], edge = 0.1;
let square = null;
for (let left = c.right - side; !square && left <= c.left; left += 0.25) {
  for (let top = c.bottom - side; !square && top <= c.top; top += 0.25) {
    const [near, far] = [edge, side - edge];
    if ([[near, near], [far, near], [near, far], [far, far]].every(([dx, dy]) => reaches(close, left + dx, top + dy))) {
      square = {left, top, right: left + side, bottom: top + side};
    }
  }
}
const others = [...form.querySelectorAll('.client [data-control], .cell')].map((e) => [e, e.getBoundingClientRect()]);
const under = new Set();
for (let x = Math.floor(c.left - side); x <= c.right + side; ++x) {
  for (let y = Math.floor(c.top - side); y <= c.bottom + side; ++y) {
    if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight || !reaches(close, x, y)) continue;
    for (const [e, r] of others) {
      if (x > r.left && x < r.right && y > r.top && y < r.bottom) under.add(e.dataset.control || `square ${e.dataset.cell}`);
    }
  }
}
const piece = document.getElementById('Animate1');
const missed = [];
for (const [e, r] of others) {
  if (!e.classList.contains('cell')) continue;
  // Near each corner: a tap in the last pixel or two of a square scaled by a fraction may go to its neighbour.
  const points = [[r.left + 3, r.top + 3], [r.right - 3, r.top + 3], [r.left + 3, r.bottom - 3],
                  [r.right - 3, r.bottom - 3], [(r.left + r.right) / 2, (r.top + r.bottom) / 2]];
  if (!points.every(([x, y]) => reaches(e, x, y) || (!piece.hidden && reaches(piece, x, y)))) missed.push(e.dataset.cell);
}
return {square, under: [...under].sort(), missed};
"""

# Every control with a caption in one window, and whether its caption stays inside it: the text's own box within the
# control's (a label's across), on how many lines, clear of a button's glyph, nothing cut off by the control's box.
READ_CAPTIONS = """
const form = document.getElementById(arguments[0]);
const range = document.createRange();
const out = [];
for (const e of form.querySelectorAll('[data-control]')) {
  const isButton = e.classList.contains('bitbtn');
  const text = isButton ? e.querySelector('.text') : e;
  if (e.tagName === 'TEXTAREA' || e.tagName === 'IMG' || e.querySelector('canvas, img, [data-control]')) continue;
  const value = e.tagName === 'INPUT' ? e.value : text.textContent;
  if (!value.trim()) continue;
  const box = e.getBoundingClientRect();
  let inner = box;
  let lines = 1;
  if (e.tagName === 'INPUT') {
    inner = {left: box.left, right: box.left + (e.scrollWidth > e.clientWidth ? box.width * 2 : box.width),
             top: box.top, bottom: box.bottom};
  } else {
    range.selectNodeContents(text);
    inner = range.getBoundingClientRect();
    const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
    lines = tops.size;
  }
  const glyph = isButton ? e.querySelector('.glyph').getBoundingClientRect() : null;
  out.push({name: e.dataset.control, text: value, lines,
            // A label's box is its line's height, one em, which a letter's descent may pass.
            inside: inner.left >= box.left - 0.5 && inner.right <= box.right + 0.5 && (!e.classList.contains('label')
                    ? inner.top >= box.top - 0.5 && inner.bottom <= box.bottom + 0.5 : true),
            clear: !glyph || glyph.right <= inner.left + 0.5,
            overflow: e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight + 1});
}
return out;
"""

# What one of the other windows shows on the screen: the window's box, and for each control its box against the
# visible area, its scale, the size its text is drawn at, whether a tap on its middle reaches it, and for a picture
# the device pixels each of its pixels takes and how it is drawn; the close box's taps round its middle; whether the
# help text scrolls in its box; whether the page scrolls; what has the focus.
READ_WINDOW = """
const form = document.getElementById(arguments[0]);
const v = window.visualViewport;
const drawn = (e) => {
  const r = e.getBoundingClientRect();
  return {left: r.left - v.offsetLeft, top: r.top - v.offsetTop, right: r.right - v.offsetLeft,
          bottom: r.bottom - v.offsetTop, width: r.width, height: r.height,
          scale: e.offsetWidth ? r.width / e.offsetWidth : 1};
};
const reaches = (e, x, y) => {
  const hit = document.elementFromPoint(Math.min(Math.max(x, 0), innerWidth - 1), Math.min(Math.max(y, 0), innerHeight - 1));
  return Boolean(hit && (hit === e || e.contains(hit)));
};
const controls = {};
for (const e of form.querySelectorAll('[data-control]')) {
  const box = drawn(e);
  const text = e.classList.contains('bitbtn') ? e.querySelector('.text') : e;
  const field = e.tagName === 'INPUT' || e.tagName === 'TEXTAREA';
  const picture = e.tagName === 'IMG' ? e : e.querySelector('img');
  const r = e.getBoundingClientRect();
  controls[e.dataset.control] = {
    ...box, textPx: parseFloat(getComputedStyle(text).fontSize) * box.scale,
    hasText: field || (Boolean(text.textContent.trim()) && !e.querySelector('[data-control]')),
    hit: reaches(e, (r.left + r.right) / 2, (r.top + r.bottom) / 2),
    picture: picture && {devicePixels: picture.getBoundingClientRect().width / picture.offsetWidth * devicePixelRatio,
                         rendering: getComputedStyle(picture).imageRendering}};
}
const close = form.querySelector('.close-box');
const c = close.getBoundingClientRect();
const [x, y] = [(c.left + c.right) / 2, (c.top + c.bottom) / 2];
const memo = form.querySelector('textarea');
return {form: drawn(form), controls, view: {width: v.width, height: v.height},
        closeTaps: [[-21, -21], [21, -21], [-21, 21], [21, 21]].every(([dx, dy]) => reaches(close, x + dx, y + dy)),
        scrollsInside: memo ? memo.scrollHeight > memo.clientHeight && ['scroll', 'auto'].includes(getComputedStyle(memo).overflowY) : null,
        pageScrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
        focus: document.activeElement.id, first: form.querySelector('[data-first]').id};
"""


class PhoneTest(page_fixture.PageTest):
    PHONES = [
        # name, width, height, device scale
        ("small phone", 320, 568, 2),
        ("upright phone", 360, 640, 3),
        ("tall phone", 390, 844, 3),
        ("large phone", 412, 915, 2.625),
        ("sideways phone", 640, 360, 3),
        ("low-density phone", 360, 640, 1),
    ]

    def arrangement(self):
        return self.driver.execute_script(READ_ARRANGEMENT)

    def test_phone_arrangements(self):
        tables = page_fixture.page_tables()
        main = tables["windows"][0]
        rows = main["controls"]
        panel = next(c for c in rows if c["type"] == "panel")
        takes_taps = [c["name"] for c in rows if c["type"] == "bitbtn" or (c["type"] == "image" and c["accessibleDescription"])]
        self.assertEqual(len(takes_taps), 4)  # Help, Close, Play and the About picture
        for name, width, height, ratio in self.PHONES:
            with self.subTest(name), self.screen(width, height, ratio, True):
                self.open_page()
                shown = self.arrangement()
                controls = shown["controls"]
                self.assertEqual(sorted(controls), sorted(c["name"] for c in rows), "the same controls")
                # The board: squares of at least the table's 40 pixels, each pixel a block of whole device pixels,
                # as large as whole device pixels allow: one more step would not fit the screen.
                b = shown["scale"]
                self.assertGreaterEqual(shown["cell"]["width"], 40 - 0.01)
                self.assertAlmostEqual(shown["cell"]["width"], 40 * b, delta=0.01)
                self.assertEqual(b * ratio, round(b * ratio), "whole device pixels per board pixel")
                board = controls[panel["name"]]
                upright = height > width
                self.assertGreater(panel["width"] * (b + 1 / ratio), width if upright else height - board["top"])
                self.assertEqual(self.board()["blocks"], round(b * ratio))
                self.assert_strip_holds_the_clip(round(b * ratio))  # the piece drawn at the board's device pixels
                for row in rows:
                    control = controls[row["name"]]
                    where = f"{name}: {row['name']}"
                    # Every control in view, tapped where it is; none but the board's frame over the board.
                    self.assertGreaterEqual(min(control["left"], control["top"]), -0.01, where)
                    self.assertLessEqual(control["right"], shown["view"]["width"] + 0.01, where)
                    self.assertLessEqual(control["bottom"], shown["view"]["height"] + 0.01, where)
                    if row is not panel and not (row["type"] == "bevel" and control["left"] <= board["left"]
                                                 and control["right"] >= board["right"]):
                        overlaps = (control["left"] < board["right"] and control["right"] > board["left"]
                                    and control["top"] < board["bottom"] and control["bottom"] > board["top"])
                        self.assertFalse(overlaps, f"{where} lies over the board")
                    if row["name"] in takes_taps:
                        self.assertTrue(control["hit"], f"{where}: a tap on it reaches it")
                        self.assertGreaterEqual(min(control["width"], control["height"]), TOUCH_PX - 0.01, where)
                    if control["hasText"]:
                        self.assertGreaterEqual(control["textPx"], TEXT_PX - 0.01, where)
                self.assertGreaterEqual(shown["photoPx"], TEXT_PX)
                self.assert_in_view("photo")
                self.assert_close_box_takes_taps(name)
                # The three buttons read in the table's order, top to bottom, now along the line.
                buttons = sorted((c for c in rows if c["type"] == "bitbtn"), key=lambda c: c["top"])
                placed = sorted(buttons, key=lambda c: (round(controls[c["name"]]["top"]), controls[c["name"]]["left"]))
                self.assertEqual([c["name"] for c in placed], [c["name"] for c in buttons])
                # Taps land: on a cell, then on each button that opens a window, whose window is in view and
                # arranged for the phone.
                self.tap_a_game_through_its_windows(
                    lambda window: self.assert_window_arranged(tables, window, f"{name}: {window}"))
                self.tap(css="#Win .bitbtn.ok")
                self.wait_for(lambda: not self.visible("Win"))
                self.tap("BitBtn3")
                self.wait_for(lambda: self.board()["score"] == "0")
                # The end window after a won game, with its longer texts, arranged for them.
                self.driver.execute_script("""
                    for (const k of arguments[0]) document.querySelector(`.cell[data-cell="${k}"]`).click()""",
                                           page_fixture.printed_game()[1:])
                self.wait_for(lambda: self.visible("Win"))
                self.assertEqual(self.driver.find_element("id", "Win-Label4").text, "63")
                self.assert_window_arranged(tables, "Win", f"{name}: Win after a won game")
                self.tap(css="#Win .bitbtn.ok")
                self.wait_for(lambda: not self.visible("Win"))

    def assert_close_box_takes_taps(self, where):
        """The main window's close box a finger's target in view that covers no control and no square."""
        close = self.driver.execute_script(READ_CLOSE_BOX, TOUCH_PX)
        self.assertIsNotNone(close["square"], f"{where}: the close box takes taps {TOUCH_PX} px square")
        self.assertEqual(close["under"], [], f"{where}: a tap that closes the window lands on these")
        self.assertEqual(close["missed"], [], f"{where}: squares a tap on their corners does not reach")

    def test_close_box_on_a_low_screen(self):
        """An upright screen too low for the board at its table size under the caption: the board drawn smaller, so
        that the window and the close box's target above it fit the screen."""
        with self.screen(360, 560, 3, True):
            self.open_page()
            self.assertLess(self.arrangement()["scale"], 1)
            form = self.placement("Form1")
            self.assertGreaterEqual(form["top"], -0.01)
            self.assertLessEqual(form["bottom"], form["viewHeight"] + 0.01, "the window fits down")
            self.assert_close_box_takes_taps("low screen")

    def assert_window_arranged(self, tables, window, where):
        """One of the other windows on a phone: whole on the screen with nothing to scroll but the help text, every
        control in it, each text at least 14 px, each button and text box a finger's target that a tap at its middle
        reaches, the pictures in whole device pixels, and no two controls over each other that the table keeps
        apart; the focus where the window puts it."""
        table = next(w for w in tables["windows"] if w["name"] == window)
        rows = table["controls"]
        shown = self.driver.execute_script(READ_WINDOW, window)
        controls = shown["controls"]
        self.assertEqual(sorted(controls), sorted(c["name"] for c in rows), f"{where}: the same controls")
        form, view = shown["form"], shown["view"]
        self.assertGreaterEqual(min(form["left"], form["top"]), -0.01, where)
        self.assertLessEqual(form["right"], view["width"] + 0.01, f"{where}: the window fits across")
        self.assertLessEqual(form["bottom"], view["height"] + 0.01, f"{where}: the window fits down")
        self.assertFalse(shown["pageScrolls"], f"{where}: the page does not scroll")
        self.assertTrue(shown["closeTaps"], f"{where}: the close box takes taps 44 px round")
        if shown["scrollsInside"] is not None:
            self.assertTrue(shown["scrollsInside"], f"{where}: the help text scrolls in its box")
        self.assertEqual(shown["focus"], shown["first"], f"{where}: the focus")
        # Each control's box on the screen against the window's, and each pair the table keeps apart.
        parents = {c["name"]: c for c in rows if c["type"] == "panel"}
        def table_box(c):
            panel = parents.get(c.get("parent") or "")
            dx, dy = (panel["left"], panel["top"]) if panel else (0, 0)
            return (c["left"] + dx, c["top"] + dy, c["left"] + dx + c["width"], c["top"] + dy + c["height"])
        for row in rows:
            control = controls[row["name"]]
            at = f"{where}.{row['name']}"
            self.assertGreaterEqual(control["left"], form["left"] - 0.01, at)
            self.assertGreaterEqual(control["top"], form["top"] - 0.01, at)
            self.assertLessEqual(control["right"], form["right"] + 0.01, at)
            self.assertLessEqual(control["bottom"], form["bottom"] + 0.01, at)
            if control["hasText"]:
                self.assertGreaterEqual(control["textPx"], TEXT_PX - 0.01, f"{at}: text size")
            if row["type"] in ("bitbtn", "edit"):
                self.assertGreaterEqual(min(control["width"], control["height"]), TOUCH_PX - 0.01, f"{at}: target")
            if row["type"] in ("bitbtn", "edit", "memo"):
                self.assertTrue(control["hit"], f"{at}: a tap on its middle reaches it")
            if control["picture"]:
                pixels = control["picture"]["devicePixels"]
                self.assertAlmostEqual(pixels, round(pixels), delta=0.001, msg=f"{at}: whole device pixels")
                self.assertEqual(control["picture"]["rendering"], "pixelated", at)
            for other in rows:
                if other["name"] >= row["name"]:
                    continue
                a, b = table_box(row), table_box(other)
                if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]:
                    continue  # over each other in the table too: a frame and what it holds
                o = controls[other["name"]]
                apart = (control["right"] <= o["left"] + 0.5 or o["right"] <= control["left"] + 0.5
                         or control["bottom"] <= o["top"] + 0.5 or o["bottom"] <= control["top"] + 0.5)
                self.assertTrue(apart, f"{at} lies over {other['name']}")

    def test_window_opened_again_after_turning(self):
        """A window closed on an upright phone and opened again once the phone is turned: arranged for the screen it
        opens on, and in view."""
        tables = page_fixture.page_tables()
        with self.screen(360, 640, 3, True):
            self.open_page()
            self.tap("BitBtn1")
            self.wait_for(lambda: self.visible("Help"))
            self.tap(css="#Help .bitbtn.ok")
            self.wait_for(lambda: not self.visible("Help"))
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 640, "height": 360, "deviceScaleFactor": 3, "mobile": True})
            # The main window arranged for the turned screen: all of it within its height.
            self.wait_for(lambda: self.placement("Form1")["viewWidth"] == 640
                          and self.placement("Form1")["bottom"] <= 360.01)
            self.tap("BitBtn1")
            self.wait_for(lambda: self.visible("Help"))
            self.assert_in_view("Help")
            self.assert_window_arranged(tables, "Help", "sideways once turned")

    def test_error_box_on_phones(self):
        """The start-up error box on each phone: in view, its text at least 14 px, its OK a finger's target that a
        tap closes."""
        for name, width, height, ratio in self.PHONES:
            with self.subTest(name), self.screen(width, height, ratio, True):
                self.open_page("missing-graphics", leave_out=("graphics",))
                self.assertTrue(self.visible("ErrorBox"))
                self.assert_in_view("ErrorBox")
                shown = self.driver.execute_script("""
                    const ok = document.querySelector('#ErrorBox button'), r = ok.getBoundingClientRect();
                    const hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                    const text = document.getElementById('ErrorBox-text');
                    return {ok: [r.width, r.height], hit: hit === ok || ok.contains(hit),
                            textPx: parseFloat(getComputedStyle(text).fontSize) * text.getBoundingClientRect().width / text.offsetWidth,
                            okPx: parseFloat(getComputedStyle(ok).fontSize) * r.width / ok.offsetWidth,
                            pageScrolls: document.documentElement.scrollHeight > innerHeight}""")
                self.assertGreaterEqual(min(shown["ok"]), TOUCH_PX - 0.01, name)
                self.assertTrue(shown["hit"], name)
                self.assertGreaterEqual(min(shown["textPx"], shown["okPx"]), TEXT_PX - 0.01, name)
                self.assertFalse(shown["pageScrolls"], name)
                self.tap(css="#ErrorBox button")
                self.wait_for(lambda: self.visible("ended"))
                self.assertFalse(self.visible("ErrorBox"))

    def test_windows_as_on_the_desktop_again(self):
        """Windows opened on a phone, then the screen made a desktop's: every window and control where and as large
        as its table has it, drawn at the windows' one scale, with nothing of the phone's arrangement left."""
        tables = page_fixture.page_tables()
        with self.screen(360, 640, 3, True):
            self.open_page()
            for cell in page_fixture.printed_game("--shortest"):
                self.click_cell(cell)
            self.wait_for(lambda: self.visible("Win"))
            # Opened under the end window, which covers their openers.
            self.driver.execute_script("for (const id of ['BitBtn1', 'Image65']) document.getElementById(id).click()")
            self.assertTrue(self.visible("Help") and self.visible("AboutBox"))
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 900, "height": 700, "deviceScaleFactor": 1, "mobile": False})
            self.wait_for(lambda: self.placement("Form1")["viewWidth"] == 900 and self.driver.execute_script(
                "return !document.documentElement.classList.contains('compact')"))
            for window in tables["windows"]:
                shown = self.driver.execute_script("""
                    const form = document.getElementById(arguments[0]), client = form.querySelector('.client');
                    const transform = (e) => getComputedStyle(e).transform;
                    return {client: [client.clientWidth, client.clientHeight], transform: transform(form),
                            controls: Object.fromEntries([...form.querySelectorAll('[data-control]')].map((e) =>
                              [e.dataset.control, {place: [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight],
                                                   transform: transform(e)}]))}""", window["name"])
                where = window["name"]
                self.assertEqual(shown["client"], [window["width"], window["height"]], where)
                self.assertEqual(shown["transform"], "none", where)
                for row in window["controls"]:
                    control = shown["controls"][row["name"]]
                    at = f"{where}.{row['name']}"
                    left, top, width, height = control["place"]
                    self.assertEqual((left, top), (row["left"], row["top"]), at)
                    if not row["sizedByText"]:
                        self.assertEqual(width, row["width"], at)
                        if not row["wordWrap"]:
                            self.assertEqual(height, row["height"], at)
                    self.assertEqual(control["transform"], "none", at)

    def test_captions_fit(self):
        """Every caption of every window inside its control, on one line unless it breaks at blanks, clear of its
        button's glyph, on a phone and on the desktop's screen."""
        tables = page_fixture.page_tables()
        for screen in ((900, 700, 1, False), (360, 640, 3, True), (640, 360, 3, True)):
            with self.subTest(screen=screen[:3]), self.screen(*screen):
                self.open_page()
                for window in tables["windows"]:
                    if window["name"] != "Form1":
                        # Shown, and on a phone arranged as the page arranges the windows it shows.
                        self.driver.execute_script("document.getElementById(arguments[0]).hidden = false;"
                                                   "window.dispatchEvent(new Event('resize'))", window["name"])
                    captions = self.driver.execute_script(READ_CAPTIONS, window["name"])
                    rows = {c["name"]: c for c in window["controls"] if c["text"] and c["type"] in ("label", "bitbtn", "edit")}
                    self.assertEqual({c["name"] for c in captions}, set(rows), window["name"])
                    for caption in captions:
                        where = f"{window['name']}.{caption['name']} {caption['text']!r}"
                        self.assertTrue(caption["inside"], f"{where} reaches out of its control")
                        self.assertTrue(caption["clear"], f"{where} runs under its glyph")
                        self.assertFalse(caption["overflow"], f"{where} is cut")
                        if not rows[caption["name"]]["wordWrap"]:
                            self.assertEqual(caption["lines"], 1, f"{where} breaks")

    def longer_buttons_page(self, button, frame, caption):
        """The built page with the main window's buttons at `button` (left and width) in a frame at `frame`, and the
        new-game button's caption `caption`: its tables and its markup rewritten as a table with those rows builds
        them."""
        with open(os.path.join(page_fixture.ARGS.site, "index.html"), encoding="utf-8") as f:
            html = f.read()
        start = html.index(">", html.index('<script type="application/json" id="page-tables">')) + 1
        end = html.index("</script>", start)
        tables = json.loads(html[start:end])
        rows = {c["name"]: c for c in tables["windows"][0]["controls"]}
        buttons = [c for c in rows.values() if c["type"] == "bitbtn"]
        [bevel] = [c for c in rows.values() if c["type"] == "bevel" and c["top"] < buttons[0]["top"]
                   and c["top"] + c["height"] > buttons[0]["top"] and c["left"] < buttons[0]["left"]
                   and c["left"] + c["width"] > buttons[0]["left"] + buttons[0]["width"]]
        Style = lambda c: f'style="left: {c["left"]}px; top: {c["top"]}px; width: {c["width"]}px; height: {c["height"]}px"'
        Text = lambda text: text.replace("&", "<u>", 1).replace("<u>" + text[text.index("&") + 1],
                                                                "<u>" + text[text.index("&") + 1] + "</u>", 1)
        edits = []
        for c, place in [(b, button) for b in buttons] + [(bevel, frame)]:
            old = Style(c)
            c.update(place)
            edits.append((f'id="{c["name"]}"', old, Style(c)))
        play = next(c for c in buttons if c["kind"] == "custom")
        edits.append((f'id="{play["name"]}"', f'<span class="text">{Text(play["text"])}</span>',
                      f'<span class="text">{Text(caption)}</span>'))
        play["text"] = caption
        html = html[:start] + json.dumps(tables, separators=(",", ":")) + html[end:]
        for tag, old, new in edits:
            at = html.index(old, html.index(tag))
            html = html[:at] + new + html[at + len(old):]
        return html.encode("utf-8"), rows

    def test_longer_button_captions(self):
        """Buttons wider than the touch scale lets three of them lie in an upright phone's line (the new-game
        button's caption "&New game", each button 97 px): the stack takes as many lines as it needs, and on every
        phone 360 px wide or more the board keeps 40 px squares in whole device pixels, every control in view, off
        the board and a finger's target, the buttons in the table's order and each caption on one line."""
        html, rows = self.longer_buttons_page({"left": 384, "width": 97}, {"left": 376, "width": 113}, "&New game")
        panel = next(c for c in rows.values() if c["type"] == "panel")
        buttons = sorted((c for c in rows.values() if c["type"] == "bitbtn"), key=lambda c: c["top"])
        for name, width, height, ratio in self.PHONES:
            if min(width, height) < 360:
                continue
            with self.subTest(name), self.screen(width, height, ratio, True):
                self.open_page("longer-buttons", replace={"index.html": html})
                self.assertEqual(self.driver.find_element("id", "BitBtn3").text, "New game")
                shown = self.arrangement()
                controls = shown["controls"]
                b = shown["scale"]
                self.assertGreaterEqual(shown["cell"]["width"], 40 - 0.01, name)
                self.assertEqual(b * ratio, round(b * ratio), f"{name}: whole device pixels per board pixel")
                self.assert_in_view("Form1")
                board = controls[panel["name"]]
                for row in rows.values():
                    control = controls[row["name"]]
                    where = f"{name}: {row['name']}"
                    self.assertGreaterEqual(min(control["left"], control["top"]), -0.01, where)
                    self.assertLessEqual(control["right"], shown["view"]["width"] + 0.01, where)
                    self.assertLessEqual(control["bottom"], shown["view"]["height"] + 0.01, where)
                    if row["type"] == "bitbtn":
                        self.assertTrue(control["hit"], f"{where}: a tap on it reaches it")
                        self.assertGreaterEqual(min(control["width"], control["height"]), TOUCH_PX - 0.01, where)
                        self.assertFalse(control["left"] < board["right"] and control["right"] > board["left"]
                                         and control["top"] < board["bottom"] and control["bottom"] > board["top"],
                                         f"{where} lies over the board")
                placed = sorted(buttons, key=lambda c: (round(controls[c["name"]]["top"]), controls[c["name"]]["left"]))
                self.assertEqual([c["name"] for c in placed], [c["name"] for c in buttons], name)
                for caption in self.driver.execute_script(READ_CAPTIONS, "Form1"):
                    if caption["name"] in (c["name"] for c in buttons):
                        self.assertEqual(caption["lines"], 1, f"{name}: {caption['text']!r} breaks")
                        self.assertTrue(caption["inside"], f"{name}: {caption['text']!r} reaches out of its button")
                self.assert_close_box_takes_taps(name)


if __name__ == "__main__":
    page_fixture.main()
