#!/usr/bin/python3
# Finishes the built page: writes the service worker with the site's file list and a version drawn from the files'
# contents, and writes the page in one HTML file (styles, scripts, core, data and artwork inside) for file:// use.
import argparse
import base64
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# The files the one-file page carries as base64 and hands to page.js (window.PellarinFiles), with every picture in
# art/, whose names page.js makes from the layout tables at run time (the buttons' glyphs, the windows' pictures).
EMBEDDED = ("graphics", "pellarin.vid", "pellarin-core.wasm")


def embedded_files(site):
    art = sorted(f"art/{name}" for name in os.listdir(os.path.join(site, "art")) if name.endswith(".png"))
    return (*EMBEDDED, *art)


def site_files(site):
    names = []
    for root, _, files in os.walk(site):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), site).replace(os.sep, "/")
            if rel != "sw.js":
                names.append(rel)
    return sorted(names)


# The most any file of the site but the data files may hold for the service worker to cache it; the build fails
# when one is larger.
SITE_FILE_BYTES = 1 << 20

# The data files' bounds, as the core holds them: the names from its tables, the bounds from the same functions
# the page's reads call.
BOUNDS_SCRIPT = """
const [script, wasm] = process.argv.slice(1);
require(script)({ wasmBinary: require('fs').readFileSync(wasm) }).then((core) => {
  const { board } = JSON.parse(core.UTF8ToString(core._pellarin_page_tables()));
  console.log(JSON.stringify({ [board.stripFile]: core._pellarin_max_file_bytes(0),
                               [board.clipFile]: core._pellarin_max_file_bytes(1) }));
});
"""


def data_bounds(site):
    node = shutil.which("node") or shutil.which("nodejs")
    if not node:
        sys.exit("finish_site: node is needed to read the data files' bounds from the core (Debian package nodejs)")
    core = os.path.abspath(os.path.join(site, "pellarin-core"))
    out = subprocess.run([node, "-e", BOUNDS_SCRIPT, core + ".js", core + ".wasm"],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def write_worker(site, template, names):
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(site, name), "rb") as f:
            digest.update(f.read())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    bounds = data_bounds(site)
    for name in names:
        if name not in bounds and os.path.getsize(os.path.join(site, name)) > SITE_FILE_BYTES:
            sys.exit(f"finish_site: {name} is larger than the {SITE_FILE_BYTES} bytes the service worker caches")
    text = (text.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./", *names]))
            .replace("@BOUNDS@", json.dumps(bounds)).replace("@SITE_FILE_BYTES@", str(SITE_FILE_BYTES)))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)


def read(site, name, mode="r"):
    with open(os.path.join(site, name), mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
        return f.read()


def data_url(site, name):
    kind = "image/svg+xml" if name.endswith(".svg") else "image/png"
    return f"data:{kind};base64,{base64.b64encode(read(site, name, 'rb')).decode()}"


def inline_art(site, text):
    return re.sub(r"\b(art/[\w.-]+\.png)", lambda m: data_url(site, m.group(1)), text)


def script(text):
    if re.search(r"</script", text, re.IGNORECASE):
        sys.exit("finish_site: a script holds '</script', which would end its element early")
    return f"<script>\n{text}\n</script>\n"


def write_one_file(site, out):
    html = read(site, "index.html")
    # What only a served page uses: preloads, the file scripts and style sheet. (page.js links the manifest itself,
    # and not in the one-file page.)
    html = re.sub(r'<link rel="preload"[^>]*>\n', "", html)
    # The scripts the served page loads, in its order, go inline at the end of the body.
    sources = re.findall(r'<script src="([^"]*)" defer></script>\n', html)
    html = re.sub(r'<script src="[^"]*" defer></script>\n', "", html)
    html = html.replace('<link rel="stylesheet" href="page.css">', f"<style>\n{inline_art(site, read(site, 'page.css'))}</style>")
    html = inline_art(site, html)
    files = {name: base64.b64encode(read(site, name, "rb")).decode() for name in embedded_files(site)}
    scripts = script(f"window.PellarinFiles = {json.dumps(files)};") + "".join(script(read(site, name)) for name in sources)
    if "</body>" not in html:
        sys.exit("finish_site: index.html has no </body>")
    html = html.replace("</body>", scripts + "</body>")
    if re.search(r'(src|href)="(?!data:|#|"|\.\./pellarin\.html)', html):
        sys.exit("finish_site: the one-file page still refers to a file beside it")
    with open(out, "w", encoding="utf-8") as f:
        f.write(html)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--worker", required=True)
    parser.add_argument("--one-file", required=True)
    args = parser.parse_args()
    write_worker(args.site, args.worker, site_files(args.site))
    write_one_file(args.site, args.one_file)


if __name__ == "__main__":
    main()
