#!/usr/bin/python3
# The page's windows and layout in headless Chromium: Help and About, the windows against ui/'s tables, their keys,
# Close, the texts that fit; phones, large and high-density screens.
import os
import sys

sys.dont_write_bytecode = True  # no byte-code cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_fixture  # noqa: E402
from page_fixture import page_tables, header_texts  # noqa: E402


class WindowsTest(page_fixture.PageTest):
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
                self.wait_for(lambda: self.visible("ended"))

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
                self.tap_a_game_through_its_windows()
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


if __name__ == "__main__":
    page_fixture.main()
