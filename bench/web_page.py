#!/usr/bin/python3
# What the page costs: the size of its own files, navigation to the first painted board, click to answered turn.
#
# Usage: bench/web_page.py [--site DIR] [--tour PROGRAM] [--runs N] [--json FILE] [--size-only]
#
# Method:
# - Size: the bytes of the page's own files as served (the site folder: wasm, scripts, service worker, styles, page,
#   manifest, artwork and icons), without the two data files "graphics" and "pellarin.vid". Budget 300 KB.
# - First board: the page served by a Python static server on 127.0.0.1, opened in headless Chromium with a fresh
#   profile and its CPU slowed 4 times (Emulation.setCPUThrottlingRate), as a slow phone runs it; from the
#   navigation's start (the page's time origin) to the mark the page sets once the frame that draws the first game
#   has been painted (a task queued from that frame's requestAnimationFrame). The first run has an empty cache and
#   no service worker; the others reload in the same browser, through the service worker. Budget 300 ms.
# - Against an empty page: the same time to the same mark for a page that holds nothing but the script setting it
#   (EMPTY_PAGE), served beside the page, measured side by side, alternating: cold, each load in a fresh browser
#   (FRESH of each, median), and reloaded, alternating in one browser. Budget: the page's median at most twice the
#   empty page's, cold and reloaded. Beside them, in the same alternation, the page's markup alone (markup_alone: the
#   main window shown, no script, the same mark), which is how far the page's own work could ever bring the first
#   board down: what the browser costs for the window itself.
# - Idle: with the board shown and nobody touching the page, the piece's clip playing, the renderer's CPU over
#   IDLE_SECONDS as % of one core: Chromium's own TaskDuration (Performance.getMetrics over the DevTools protocol:
#   the page's main-thread tasks), and the CPU time of the renderer processes, every thread, from their
#   /proc/PID/task/*/schedstat. Budget 0.3 % (TaskDuration).
# - Click: a whole tour clicked through the driver (real input events). For each click, from the event's time stamp
#   to the end of the page's handler (the turn is drawn), and to the painted frame that shows it. Budget: one frame
#   (16.7 ms at 60 Hz) for the handler.
# - Longest task on hostile files: the page opened at full speed with each of web_hostile's hostile strips and clips
#   in place of its own, then with its own files and each hostile photo given to it after a jump; for each, the
#   longest task its main thread ran from the navigation until the file was taken or refused (the page's own count,
#   PellarinCounts.longestTaskMs, from Chromium's long-task observer). Budget LONGEST_TASK_BUDGET_MS for each.
import argparse
import json
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import browser  # noqa: E402

SIZE_BUDGET = 300 * 1024
BOARD_BUDGET_MS = 300.0
IDLE_SECONDS = 10.0
IDLE_BUDGET_PCT = 0.3
FRAME_MS = 1000.0 / 60
FRESH = 7
EMPTY_RATIO_BUDGET = 2.0
# The longest task the page's main thread may run while it loads a file, hostile or not: one that is felt as a
# frozen page is longer (decoding the 60 MB clip on the main thread took 1.7 s).
LONGEST_TASK_BUDGET_MS = 400.0

# What a page costs at the least: a document whose one script sets the page's mark once its first frame is painted.
EMPTY_PAGE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>empty</title>
<meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body><script>requestAnimationFrame(() => setTimeout(() => performance.mark('pellarin-board-painted')));</script></body></html>
"""


def markup_alone(page):
    """The page's own markup as the build wrote it, its main window shown, with nothing of its script (no script,
    no core, no tables, no board drawn) and the empty page's one script: what the browser alone costs to parse, lay
    out and paint the window the first board is drawn in, which no script of the page can make cheaper."""
    page = re.sub(r'<script src="[^"]*" defer></script>\n?', "", page)
    page = re.sub(r'<script type="application/json"[^>]*>.*?</script>\n?', "", page, flags=re.S)
    page = re.sub(r'<link rel="preload"[^>]*>\n?', "", page)
    shown = re.sub(r'(<section id="Form1"[^>]*?) hidden>', r"\1>", page, count=1)
    assert shown != page and "<script" not in shown, "the page's markup is no longer what markup_alone knows"
    mark = re.search(r"<script>.*?</script>", EMPTY_PAGE).group(0)
    return shown.replace("</body>", mark + "</body>", 1)


WAIT_FOR_BOARD = """
const done = arguments[arguments.length - 1];
const look = () => {
  const painted = performance.getEntriesByName('pellarin-board-painted');
  if (painted.length) return done(painted[0].startTime);
  setTimeout(look, 5);
};
look();
"""

LISTEN_TO_CLICKS = """
window.clickTimes = [];
window.addEventListener('click', (event) => {
  const handled = performance.now();
  const entry = {handled: handled - event.timeStamp};
  window.clickTimes.push(entry);
  requestAnimationFrame(() => setTimeout(() => { entry.painted = performance.now() - event.timeStamp; }));
});
"""


def page_bytes(site):
    total, files = 0, {}
    for root, _, names in os.walk(site):
        for name in names:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, site)
            if rel in browser.DATA_FILES:
                continue
            files[rel] = os.path.getsize(path)
            total += files[rel]
    return total, files


def tour(program):
    """The game's knight's tour from the corner, as tests/web/print_tour prints it."""
    cells = subprocess.run([program], capture_output=True, text=True, check=True).stdout.split()
    return [int(c) for c in cells]


def wait_until(driver, script, what, seconds):
    """Waits until `script` returns true in the page, `seconds` at most."""
    deadline = time.monotonic() + seconds
    while not driver.execute_script(script):
        if time.monotonic() > deadline:
            raise RuntimeError(f"the page did not {what} within {seconds} s")
        time.sleep(0.02)


def longest_tasks(site, hostile):
    """The longest main-thread task (ms) the page ran with each hostile file of web_hostile's: strips and clips in
    place of its own, each in a browser of its own, and photos given to it after a jump."""
    started_or_refused = ("return Boolean(document.body.dataset.started) || "
                          "!document.getElementById('ErrorBox').hidden")
    longest_so_far = "return window.PellarinCounts.longestTaskMs"
    found = {}
    with tempfile.TemporaryDirectory(prefix="pellarin-bench-hostile-") as files:
        lines = subprocess.run([hostile, files], capture_output=True, text=True, check=True).stdout
        cases = [line.split("\t") for line in lines.splitlines()]
        for name, data_file, path, *_ in cases:
            if data_file == "photo":
                continue
            with browser.page_folder(site, replace={data_file: pathlib.Path(path)}) as folder, \
                    browser.serve(folder) as url, browser.chromium(900, 700) as driver:
                driver.get(url + "index.html")
                wait_until(driver, started_or_refused, f"start or refuse {name}", 60)
                found[name] = driver.execute_script(longest_so_far)
        with browser.page_folder(site) as folder, browser.serve(folder) as url, browser.chromium(900, 700) as driver:
            for name, data_file, path, *_ in cases:
                if data_file != "photo":
                    continue
                driver.get(url + "index.html")
                wait_until(driver, started_or_refused, "start", 60)
                driver.find_element("css selector", '.cell[data-cell="18"]').click()
                driver.find_element("id", "photo-file").send_keys(path)
                wait_until(driver, "return !document.getElementById('ErrorBox').hidden || "
                           "document.getElementById('Label1').textContent === '0'", f"take or refuse {name}", 60)
                found[f"photo {name}"] = driver.execute_script(longest_so_far)
            # Without Chromium's long-task observer every count would be 0: that is no measurement.
            if not driver.execute_script("return PerformanceObserver.supportedEntryTypes.includes('longtask')"):
                raise RuntimeError("this Chromium has no long-task observer: the longest task cannot be measured")
    if len(found) != len(cases):
        raise RuntimeError(f"measured {len(found)} of web_hostile's {len(cases)} files")
    return found


def descendants(pid):
    """The processes below `pid`, from /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(ppid, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def is_renderer(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return b"--type=renderer" in f.read()
    except OSError:
        return False


def run_time_ns(pid):
    """CPU time of every thread of a process (schedstat's first field), 0 once it has gone."""
    total = 0
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                    total += int(f.read().split()[0])
            except OSError:
                pass
    except OSError:
        pass
    return total


def idle_cost(driver, seconds):
    """The renderer's CPU over `seconds` with nobody touching the page, as % of one core."""
    renderers = [p for p in descendants(driver.service.process.pid) if is_renderer(p)]
    driver.execute_cdp_cmd("Performance.enable", {})

    def task_duration():
        metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "TaskDuration")

    time.sleep(1.0)
    t0, cpu0, wall0 = task_duration(), sum(run_time_ns(p) for p in renderers), time.monotonic()
    time.sleep(seconds)
    t1, cpu1, wall1 = task_duration(), sum(run_time_ns(p) for p in renderers), time.monotonic()
    wall = wall1 - wall0
    return {"task_duration_pct": (t1 - t0) / wall * 100, "renderer_cpu_pct": (cpu1 - cpu0) / 1e9 / wall * 100,
            "renderers": len(renderers), "seconds": wall}


def first_board(driver, address):
    driver.get(address)
    return driver.execute_async_script(WAIT_FOR_BOARD)


def side_by_side(url, fresh, reloads):
    """The page's first painted board, its markup alone's first frame and the empty page's, CPU slowed 4 times,
    alternating: `fresh` cold loads of each, each in a fresh browser, then `reloads` reloads of each in one browser."""
    pages = {"page": url, "markup": url + "markup-alone.html", "empty": url + "empty.html"}
    cold = {name: [] for name in pages}
    for _ in range(fresh):
        for name, address in pages.items():
            with browser.chromium(900, 700) as driver:
                driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
                cold[name].append(first_board(driver, address))
    warm = {name: [] for name in pages}
    with browser.chromium(900, 700) as driver:
        for name, address in pages.items():  # each once, so that the reloads find the service worker and the cache
            first_board(driver, address)
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
        for _ in range(reloads):
            for name, address in pages.items():
                warm[name].append(first_board(driver, address))
    return cold, warm


def summary(values):
    return {"median": statistics.median(values), "max": max(values), "min": min(values), "n": len(values)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(HERE, "..", "build", "web", "site"))
    parser.add_argument("--tour", default=os.path.join(HERE, "..", "build", "tests", "web", "web_tour"))
    parser.add_argument("--hostile", default=os.path.join(HERE, "..", "build", "tests", "web", "web_hostile"))
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--fresh", type=int, default=FRESH, help="fresh browsers for each of the page, its markup alone and the empty page")
    parser.add_argument("--json")
    parser.add_argument("--size-only", action="store_true",
                        help="only the page's own bytes; the exit status says whether they are within the budget")
    args = parser.parse_args()

    total, files = page_bytes(args.site)
    print(f"page files: {total / 1024:.1f} KB (budget {SIZE_BUDGET // 1024} KB)")
    for name, size in sorted(files.items(), key=lambda item: -item[1]):
        print(f"  {name:24} {size / 1024:7.1f} KB")
    if args.size_only:
        sys.exit(0 if total < SIZE_BUDGET else f"the page's own files are {total} bytes, over the budget")

    cells = tour(args.tour)[1:]
    results = {"page_bytes": total, "files": files}
    with open(os.path.join(args.site, "index.html"), encoding="utf-8") as f:
        markup = markup_alone(f.read())
    with browser.page_folder(args.site, replace={"empty.html": EMPTY_PAGE.encode(),
                                                 "markup-alone.html": markup.encode()}) as folder, \
            browser.serve(folder) as url:
        cold, warm = side_by_side(url, args.fresh, max(args.fresh, 1))
        ratios = {}
        for what, runs in (("cold", cold), ("reloaded", warm)):
            page, empty = statistics.median(runs["page"]), statistics.median(runs["empty"])
            alone = statistics.median(runs["markup"])
            ratios[what] = page / empty
            results[f"first_board_{what}_against_empty"] = {"page": summary(runs["page"]), "empty": summary(runs["empty"]),
                                                              "ratio": ratios[what],
                                                              "markup_alone": summary(runs["markup"]),
                                                              "markup_alone_ratio": alone / empty}
            print(f"first painted board against an empty page, {what}, CPU slowed 4 times, alternating: median "
                  f"{page:.1f} ms (range {min(runs['page']):.1f}-{max(runs['page']):.1f}) against {empty:.1f} ms "
                  f"({min(runs['empty']):.1f}-{max(runs['empty']):.1f}) over {len(runs['page'])} "
                  f"{'fresh browsers' if what == 'cold' else 'reloads'} each: {ratios[what]:.2f} times "
                  f"(budget {EMPTY_RATIO_BUDGET:.0f}); the page's markup alone, no script, its first frame: "
                  f"{alone:.1f} ms ({min(runs['markup']):.1f}-{max(runs['markup']):.1f}), {alone / empty:.2f} times")
    with browser.page_folder(args.site) as folder, browser.serve(folder) as url, browser.chromium(900, 700) as driver:
        board = []
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
        for run in range(args.runs):
            driver.get(url)
            board.append(driver.execute_async_script(WAIT_FOR_BOARD))
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
        results["first_board_cold_ms"] = board[0]
        results["first_board_warm_ms"] = summary(board[1:]) if len(board) > 1 else None
        print(f"first painted board, CPU slowed 4 times: {board[0]:.1f} ms with an empty cache; "
              + (f"median {statistics.median(board[1:]):.1f} ms, max {max(board[1:]):.1f} ms over {len(board) - 1} reloads"
                 if len(board) > 1 else "")
              + f" (budget {BOARD_BUDGET_MS:.0f} ms)")

        idle = idle_cost(driver, IDLE_SECONDS)
        results["idle"] = idle
        print(f"idle with the piece playing, over {idle['seconds']:.0f} s: renderer main-thread tasks "
              f"{idle['task_duration_pct']:.3f} % of one core (budget {IDLE_BUDGET_PCT} %), renderer processes "
              f"({idle['renderers']}) {idle['renderer_cpu_pct']:.3f} %")

        driver.execute_script(LISTEN_TO_CLICKS)
        for cell in cells:
            driver.find_element("css selector", f'.cell[data-cell="{cell}"]').click()
        driver.execute_async_script("const done = arguments[0]; setTimeout(done, 100);")
        times = driver.execute_script("return window.clickTimes")
        handled = [t["handled"] for t in times]
        painted = [t["painted"] for t in times if "painted" in t]
        results["click_handled_ms"] = summary(handled)
        results["click_painted_ms"] = summary(painted)
        print(f"click to turn drawn: median {statistics.median(handled):.2f} ms, max {max(handled):.2f} ms over "
              f"{len(handled)} clicks (budget one frame, {FRAME_MS:.1f} ms)")
        print(f"click to painted frame: median {statistics.median(painted):.1f} ms, max {max(painted):.1f} ms")
        score = driver.find_element("id", "Label1").text
        assert score == "63", f"the tour ended with score {score}"

    longest = longest_tasks(args.site, args.hostile)
    worst = max(longest, key=longest.get)
    results["longest_task_ms"] = longest
    print(f"longest main-thread task with a hostile file, at full speed: {longest[worst]:.0f} ms ({worst}) over "
          f"{len(longest)} files, median {statistics.median(longest.values()):.0f} ms "
          f"(budget {LONGEST_TASK_BUDGET_MS:.0f} ms)")

    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)
    within = (total < SIZE_BUDGET and board[0] < BOARD_BUDGET_MS and max(handled) < FRAME_MS
              and idle["task_duration_pct"] <= IDLE_BUDGET_PCT and max(ratios.values()) <= EMPTY_RATIO_BUDGET)
    within = within and longest[worst] < LONGEST_TASK_BUDGET_MS
    print("within budget" if within else "OVER BUDGET")


if __name__ == "__main__":
    main()
