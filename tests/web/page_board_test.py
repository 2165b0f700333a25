#!/usr/bin/python3
# The page's board and games in headless Chromium: the start state against the strip's tiles, the piece playing the
# clip, games against pellarin-replay, Play.
import os
import sys

sys.dont_write_bytecode = True  # no byte-code cache in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_fixture  # noqa: E402
from page_fixture import replay_board, printed_game, header_texts, page_tables, caption_key  # noqa: E402


class BoardTest(page_fixture.PageTest):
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
        # The start-up reads the tables its build wrote into the page: the ones the page's own core gives, which are
        # the desktop's.
        carried, own = self.driver.execute_async_script("""
            const done = arguments[0];
            const carried = JSON.parse(document.getElementById('page-tables').textContent);
            PellarinCore().then((core) => done([carried, JSON.parse(core.UTF8ToString(core._pellarin_page_tables()))]));""")
        self.assertEqual(carried, own, "the tables in the page are its core's")
        self.assertEqual(carried, page_tables(), "the tables in the page are the desktop's")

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
        tour = printed_game()
        self.assertEqual(len(tour), 64)
        texts = header_texts()
        won, lost = texts["won"], texts["lost"]
        self.assertEqual(won, ["Congratulations!", "You have won the game..."])
        cases = [
            # name, jumps, end-of-game texts (headline, line) or None while the game goes on
            ("first jump", [18], None),
            ("three jumps", [11, 28, 45], None),
            ("seven jumps end a game", printed_game("--shortest"), tuple(lost)),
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
        play_key = caption_key("Form1", "BitBtn3")
        cases = [
            # name, jumps before, how Play is pressed
            ("button in the middle of a game", [18, 33], lambda: self.driver.find_element("id", "BitBtn3").click()),
            ("Alt+P after the end", printed_game("--shortest"), lambda: self.keys(play_key, alt=True)),
            ("P with the focus on Help, twice", [11], lambda: (self.keys(play_key), self.keys(play_key))),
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


if __name__ == "__main__":
    page_fixture.main()
