#!/usr/bin/env python3
"""The file checks write no words of their own: every text a player can meet from media/ (a clip's, a PNG's, a
photo's or a file read's fault), from pellarin-picture's decoders and from the page core's checks comes from ui/,
so no string literal in their sources, outside comments and asserts, is longer than a four-character chunk code
("avih", "AVI ", "tRNS"). Usage: words_test.py SOURCE_DIR"""
import pathlib
import re
import sys

# A literal the file checks may write: a RIFF or PNG chunk code, four characters.
LONGEST = 4
# The sources that check files, besides the whole of media/.
CHECKERS = [
    "forms/clip_view.cpp",
    "tools/picture/jpeg_reader.cpp",
    "tools/picture/photo_reader.cpp",
    "tools/picture/png_chunks.cpp",
    "web/load_checks.cpp",
    "web/overlay_frames.cpp",
    "web/photo_checks.cpp",
]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
INCLUDE = re.compile(r'^\s*#\s*include[^\n]*$', re.MULTILINE)
ASSERT = re.compile(r'\b(?:static_)?assert\s*\((?:[^()]|\([^()]*\))*\)')


def words(text):
    """The string literals of C++ source `text` outside comments, #include lines and asserts."""
    # Literals first, so that a "//" inside one is not taken for a comment.
    kept = []
    at = 0
    for m in re.finditer(r'"(?:[^"\\\n]|\\.)*"|//[^\n]*|/\*.*?\*/', text, re.DOTALL):
        kept.append(text[at:m.start()])
        kept.append(m.group(0) if m.group(0).startswith('"') else " ")
        at = m.end()
    kept.append(text[at:])
    code = INCLUDE.sub("", "".join(kept))
    code = ASSERT.sub("", code)
    return LITERAL.findall(code)


def faults_in(top):
    """One line for each literal of the checkers' sources that is longer than a chunk code."""
    sources = sorted(p for p in (top / "media").iterdir() if p.suffix in (".h", ".cpp"))
    if not sources:
        return [f"{top / 'media'} holds no source"]
    missing = [name for name in CHECKERS if not (top / name).is_file()]
    if missing:
        return [f"{top / name} is gone: name the file that took its checks in CHECKERS" for name in missing]
    sources += [top / name for name in CHECKERS]
    return [f'{path.relative_to(top)} writes "{literal}": its words belong in ui/file_detail_texts.h'
            for path in sources for literal in words(path.read_text(encoding="utf-8")) if len(literal) > LONGEST]


if __name__ == "__main__":
    found = faults_in(pathlib.Path(sys.argv[1]))
    print("\n".join(found + [f"{len(found)} faults"]))
    sys.exit(1 if found else 0)
