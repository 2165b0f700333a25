#!/usr/bin/env python3
"""The house's arrows, read from the sources: every quoted #include of a folder names a header of that folder or
of a folder the folder may use (docs/HACKING.md, "Folders and arrows"); and the tools that show no widget link
no widget library. Usage: arrows_test.py SOURCE_DIR [TOOL_BINARY...]"""
import pathlib
import re
import subprocess
import sys

# What each folder may include besides itself: the arrows run downward only.
USES = {
    "ui": set(),
    "game": set(),
    "glyphs": set(),
    "media": {"ui", "game"},
    "jpeg": {"media", "ui", "game"},
    "forms": {"jpeg", "glyphs", "media", "ui", "game"},
    "board": {"forms", "jpeg", "glyphs", "media", "ui", "game"},
    "app": {"board", "forms", "jpeg", "glyphs", "media", "ui", "game"},
    # The page's build takes only the plain C++ folders.
    "web": {"media", "ui", "game"},
    # The tools: no widget layer, no board, no windows.
    "tools/replay": {"game"},
    "tools/data": {"glyphs", "jpeg", "media", "ui", "game"},
    "tools/picture": {"tools/data", "jpeg", "media", "ui", "game"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def sources(folder):
    return sorted(p for p in folder.iterdir() if p.suffix in (".h", ".cpp"))


def main():
    top = pathlib.Path(sys.argv[1])
    home = {}  # header name -> the folder holding it
    for folder in USES:
        for path in sources(top / folder):
            if path.suffix == ".h":
                home.setdefault(path.name, folder)
    faults = []
    for folder, uses in USES.items():
        for path in sources(top / folder):
            for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if (top / folder / name).exists():
                    continue
                holder = home.get(pathlib.Path(name).name)
                if holder is None:
                    faults.append(f"{path.relative_to(top)} includes \"{name}\", a header of no library folder")
                elif holder not in uses:
                    faults.append(f"{path.relative_to(top)} includes \"{name}\" of {holder}/, an arrow {folder}/ may not take")
    for binary in sys.argv[2:]:
        try:
            dynamic = subprocess.run(["readelf", "-d", binary], check=True, capture_output=True, text=True).stdout
        except FileNotFoundError:
            faults.append("readelf is missing: install binutils (scripts/install-deps)")
            break
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
        if not needed:
            faults.append(f"{binary}: readelf lists no shared library")
        for library in needed:
            if library.startswith("libQt6Widgets"):
                faults.append(f"{binary} links {library}, but shows no widget")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
