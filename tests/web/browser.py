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

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

DATA_FILES = ("graphics", "pellarin.vid")


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves files as they are; below a folder whose name starts with "streamed-" without their length, so that
    a reader learns a file's size only by reading it to its end."""

    def log_message(self, *args):
        pass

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
