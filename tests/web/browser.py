# The page served on a free loopback port and opened in headless Chromium, for the page's tests and benchmarks.
import contextlib
import functools
import http.server
import os
import shutil
import socketserver
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PAGE_FILES = ("index.html", "page.js", "page.css", "loading.js", "clip_worker.js", "pellarin-core.js", "pellarin-core.wasm")
DATA_FILES = ("graphics", "pellarin.vid")


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@contextlib.contextmanager
def serve(directory):
    """Serves `directory` on 127.0.0.1 at a free port; yields the page's address."""
    handler = functools.partial(_QuietHandler, directory=directory)
    with socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler) as server:
        server.daemon_threads = True
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            yield f"http://127.0.0.1:{server.server_address[1]}/"
        finally:
            server.shutdown()


@contextlib.contextmanager
def page_folder(build_web, leave_out=(), replace=None):
    """A copy of the built page in a temporary folder, without the files named in `leave_out` and with the
    files in `replace` (name to bytes) written over."""
    with tempfile.TemporaryDirectory(prefix="pellarin-web-") as folder:
        shutil.copytree(build_web, folder, dirs_exist_ok=True,
                        ignore=shutil.ignore_patterns("CMakeFiles", "*.cmake", "Makefile", "CMakeCache.txt", "game", "media"))
        for name in leave_out:
            os.remove(os.path.join(folder, name))
        for name, data in (replace or {}).items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        yield folder


@contextlib.contextmanager
def chromium(width=800, height=600):
    """Headless Chromium with a fresh profile, the network kept to the loopback server."""
    profile = tempfile.mkdtemp(prefix="pellarin-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                 f"--user-data-dir={profile}", f"--window-size={width},{height}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
