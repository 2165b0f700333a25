# The page served on a free loopback port and opened in headless Chromium, for the page's tests and benchmarks.
import contextlib
import functools
import http.server
import os
import shutil
import socketserver
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

DATA_FILES = ("graphics", "pellarin.vid")


# What an endless body sends at most, so that a test whose reader never stops still ends.
ENDLESS_CAP = 256 << 20


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves files as they are; below a folder whose name starts with "streamed-" without their length, so that
    a reader learns a file's size only by reading it to its end; none to be kept in the browser's HTTP cache. A file beside which NAME.endless lies is sent as
    an endless body of zeros without a length (up to ENDLESS_CAP), and the bytes sent are written to
    NAME.endless.sent once the reader has gone; one beside which NAME.trickle lies is sent without a length at
    100 bytes a second."""

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.exists(path + ".endless"):
            return self._send_endless(path)
        if os.path.exists(path + ".trickle"):
            return self._send_trickle(path)
        return super().do_GET()

    def _begin_unsized(self):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.end_headers()

    def _send_endless(self, path):
        self._begin_unsized()
        sent = 0
        piece = bytes(64 << 10)
        try:
            while sent < ENDLESS_CAP:
                self.wfile.write(piece)
                sent += len(piece)
        except (ConnectionResetError, BrokenPipeError):
            pass
        finally:
            with open(path + ".endless.sent", "w") as f:
                f.write(str(sent))
        self.close_connection = True

    def _send_trickle(self, path):
        self._begin_unsized()
        with open(path, "rb") as f:
            data = f.read()
        try:
            for at in range(0, len(data), 10):
                self.wfile.write(data[at:at + 10])
                self.wfile.flush()
                time.sleep(0.1)
        except (ConnectionResetError, BrokenPipeError):
            pass
        self.close_connection = True

    def end_headers(self):
        # Every request reaches the server: what the browser has is the service worker's cache alone.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def send_header(self, keyword, value):
        if keyword.lower() == "content-length" and self.path.lstrip("/").startswith("streamed-"):
            return
        super().send_header(keyword, value)


class _Server(socketserver.ThreadingTCPServer):
    def handle_error(self, request, client_address):
        # The page stops reading a file it refuses, which resets the connection the file was being sent on.
        if not isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            super().handle_error(request, client_address)


@contextlib.contextmanager
def serve(directory):
    """Serves `directory` on 127.0.0.1 at a free port; yields the page's address."""
    handler = functools.partial(_QuietHandler, directory=directory)
    with _Server(("127.0.0.1", 0), handler) as server:
        server.daemon_threads = True
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            yield f"http://127.0.0.1:{server.server_address[1]}/"
        finally:
            server.shutdown()


@contextlib.contextmanager
def page_folder(site, leave_out=(), replace=None):
    """A copy of the built site in a temporary folder, without the files named in `leave_out` and with the
    files in `replace` written over: name to bytes, or to the path of a file to link there."""
    with tempfile.TemporaryDirectory(prefix="pellarin-web-") as folder:
        shutil.copytree(site, folder, dirs_exist_ok=True)
        for name in leave_out:
            os.remove(os.path.join(folder, name))
        for name, data in (replace or {}).items():
            target = os.path.join(folder, name)
            if isinstance(data, os.PathLike):
                os.remove(target)
                os.symlink(os.fspath(data), target)
                continue
            with open(target, "wb") as f:
                f.write(data)
        yield folder


@contextlib.contextmanager
def chromium(width=800, height=600, log_requests=False):
    """Headless Chromium with a fresh profile, the network kept to the loopback server; with `log_requests`, every
    request the DevTools Network domain sees is kept in the driver's "performance" log."""
    profile = tempfile.mkdtemp(prefix="pellarin-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                 f"--user-data-dir={profile}", f"--window-size={width},{height}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    if log_requests:
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
