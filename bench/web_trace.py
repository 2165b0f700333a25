#!/usr/bin/python3
# Where the page's first board goes: one cold load, CPU slowed 4 times as bench/web_page.py loads it, recorded as a
# DevTools trace; prints the page's marks and the longest tasks of its main thread and of its workers.
#
# Usage: bench/web_trace.py [--site DIR] [--out FILE] [--min-ms MS]
#
# The trace (FILE, default build/web-trace.json) opens in Chromium's DevTools (Performance, "Load profile") or in
# Perfetto. Times are from the navigation's start (the page's time origin). Tracing itself slows the page: compare
# traces with traces, and take figures from bench/web_page.py. A CPU profile taken under the throttle is no guide
# to where the time goes (the throttle's pauses land on whatever function runs); performance marks are.
import argparse
import json
import os
import sys
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import browser  # noqa: E402
import trio  # noqa: E402  (selenium's own dependency, as is trio_websocket)
from trio_websocket import open_websocket_url  # noqa: E402

CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8.execute", "blink.user_timing",
              "loading", "toplevel", "disabled-by-default-devtools.timeline.frame"]
TASK = "ThreadControllerImpl::RunTask"
# What a task was doing, by the first of these found inside it.
WHAT = ("ParseHTML", "EvaluateScript", "HandlePostMessage", "TimerFire", "FireAnimationFrame", "Layout",
        "UpdateLayoutTree", "Paint", "RunMicrotasks", "MajorGC", "MinorGC")


async def record(page_socket, url):
    """Loads `url` in the tab behind `page_socket`, slowed 4 times, until the first board is painted."""
    async with open_websocket_url(page_socket, max_message_size=1 << 30) as socket:
        events, done, sent = [], trio.Event(), [0]

        def take(message):
            if message.get("method") == "Tracing.dataCollected":
                events.extend(message["params"]["value"])
            elif message.get("method") == "Tracing.tracingComplete":
                done.set()

        async def call(method, params=None):
            sent[0] += 1
            await socket.send_message(json.dumps({"id": sent[0], "method": method, "params": params or {}}))
            while True:
                message = json.loads(await socket.get_message())
                take(message)
                if message.get("id") == sent[0]:
                    return message.get("result", {})

        await call("Emulation.setCPUThrottlingRate", {"rate": 4})
        await call("Tracing.start", {"traceConfig": {"includedCategories": CATEGORIES}, "transferMode": "ReportEvents"})
        await call("Page.navigate", {"url": url})
        painted = None
        while painted is None:
            await trio.sleep(0.05)
            answer = await call("Runtime.evaluate", {"returnByValue": True, "expression":
                                "(performance.getEntriesByName('pellarin-board-painted')[0] || {}).startTime"})
            painted = answer.get("result", {}).get("value")
        answer = await call("Runtime.evaluate", {"returnByValue": True, "expression":
                            "performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])"})
        marks = answer["result"]["value"]
        await call("Tracing.end")
        while not done.is_set():
            take(json.loads(await socket.get_message()))
        return painted, marks, events


def report(painted, marks, events, min_ms):
    mark = next(e for e in events if e["name"] == "pellarin-board-painted")
    origin = mark["ts"] - painted * 1000
    threads = {(e["pid"], e["tid"]): e["args"]["name"] for e in events
               if e.get("ph") == "M" and e["name"] == "thread_name"}
    at = lambda e: (e["ts"] - origin) / 1000  # noqa: E731
    print(f"first board painted at {painted:.1f} ms (traced); the page's marks:")
    for name, start in marks:
        print(f"  {start:7.1f} ms  {name}")
    spans = [e for e in events if e.get("ph") == "X" and e["pid"] == mark["pid"]]
    for thread in ("CrRendererMain", "DedicatedWorker thread"):
        mine = sorted((e for e in spans if threads.get((e["pid"], e["tid"])) == thread), key=at)
        tasks = [e for e in mine if e["name"] == TASK and e["dur"] >= min_ms * 1000 and at(e) <= painted]
        busy = sum(e["dur"] for e in mine if e["name"] == TASK and 0 <= at(e) <= painted) / 1000
        print(f"{thread}: busy {busy:.1f} ms until painted; tasks of {min_ms} ms or more:")
        for task in tasks:
            inside = [e for e in mine if task["ts"] <= e["ts"] <= task["ts"] + task["dur"] and e["name"] in WHAT]
            what = ", ".join(f"{e['name']} {e['dur'] / 1000:.1f}" for e in sorted(inside, key=lambda e: -e["dur"])[:3])
            print(f"  {at(task):7.1f} ms  {task['dur'] / 1000:6.1f} ms  {what}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(HERE, "..", "build", "web", "site"))
    parser.add_argument("--out", default=os.path.join(HERE, "..", "build", "web-trace.json"))
    parser.add_argument("--min-ms", type=float, default=3.0)
    args = parser.parse_args()
    with browser.page_folder(args.site) as folder, browser.serve(folder) as url, browser.chromium(900, 700) as driver:
        driver.get("about:blank")
        address = driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
        tabs = json.load(urllib.request.urlopen(f"http://{address}/json"))
        tab = next(t for t in tabs if t["type"] == "page")
        painted, marks, events = trio.run(record, tab["webSocketDebuggerUrl"], url)
    with open(args.out, "w") as f:
        json.dump({"traceEvents": events}, f)
    print(f"trace: {args.out}")
    report(painted, marks, events, args.min_ms)


if __name__ == "__main__":
    main()
