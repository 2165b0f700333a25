#!/usr/bin/python3
# The page's loading in headless Chromium: failed start-ups, and hostile strips and clips against the desktop's
# verdicts and within its bounds, by what the page counted; files sent too slowly or endlessly.
import os
import pathlib
import re
import sys

sys.dont_write_bytecode = True  # no byte-code cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import page_fixture  # noqa: E402
from page_fixture import ARGS  # noqa: E402


# The start-up error box's first line, as the desktop program words it.
HEADLINE = "Pellarin could not start: {message} (error kind {kind})."


class LoadingTest(page_fixture.PageTest):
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
                self.wait_for(lambda: self.visible("ended"))
                self.assertFalse(self.visible("Form1"))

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
                # How long the main thread's tasks ran is bench/web_page.py's to measure (make bench).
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


if __name__ == "__main__":
    page_fixture.main()
