#!/usr/bin/python3
# A photo of the player's own on the page in headless Chromium: taken, cut to its centre square, or refused as
# pellarin-picture refuses it, hostile photos included.
import os
import struct
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True  # no byte-code cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_fixture  # noqa: E402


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


def photo_pixel(x, y):
    if x < 50:
        return RED
    if x >= 250:
        return BLUE
    return QUARTERS[((x - 50) // 100, y // 100)]


class PhotoTest(page_fixture.PageTest):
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

    def pixel(self, x, y):
        return self.driver.execute_script(
            "return Array.from(document.getElementById('tiles').getContext('2d').getImageData(arguments[0], arguments[1], 1, 1)"
            ".data.slice(0, 3))", x, y)


if __name__ == "__main__":
    page_fixture.main()
