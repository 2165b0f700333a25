#!/usr/bin/python3
# The page offline and in one file in headless Chromium: the service worker's cache, the page opened from a file, the
# one-file page whole.
import json
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no byte-code cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import page_fixture  # noqa: E402
from page_fixture import ARGS, replay_board  # noqa: E402


class OfflineTest(page_fixture.PageTest):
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


if __name__ == "__main__":
    page_fixture.main()
