// Helpers for the picture tool's tests: running the command, generated pictures (scratch folders from test_support).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include "scratch_dir.h"

namespace pellarin::picture::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary directory, removed with everything in it at destruction.
using ScratchDir = test_support::ScratchDir;

struct Outcome {
  int exit_code = -1;  // the exit status, or -1 when the process did not exit normally
  std::string out;
  std::string err;
};

// Runs the built pellarin-picture with the arguments in the given working directory, with the extra
// environment settings ("NAME=value") added to the test's own. `program` names another copy of the tool to
// run; empty, the one built. A run still going after two minutes is killed and throws, so that a tool that
// blocks fails its test instead of hanging the suite.
Outcome RunTool(const std::vector<std::string>& args, const fs::path& cwd, const std::vector<std::string>& env = {},
                const fs::path& program = {});
// The tool as built.
fs::path BuiltTool();

// The test picture: red rises from 0 at the left edge to 255 at the right, green from the top edge to the
// bottom, blue falls along the diagonal; every channel is linear, so scaling keeps it exact away from edges.
struct Gradient {
  int width;
  int height;
  double Red(double x) const { return 255.0 * x / (width - 1); }
  double Green(double y) const { return 255.0 * y / (height - 1); }
  double Blue(double x, double y) const { return 255.0 - (Red(x) + Green(y)) / 2; }
  QImage Render(int alpha = 255) const;  // Format_ARGB32 when alpha < 255, else Format_RGB32
};

// A stand-in for the game's graphics file: a covered face (a dark colour and a white diagonal), a reachable
// face (yellow with a dark ring), and 64 tiles of flat magenta that must never reach the output. Variants
// 0, 1, 2 differ in the covered face's colour (dark blue, dark green, dark red).
QImage FacesStrip(int variant = 0);

void WritePng(const fs::path& path, const QImage& image);
// JPEG through the data tool's writer; `orientation` other than 1 adds an Exif APP1 segment carrying it.
void WriteJpeg(const fs::path& path, const QImage& image, int orientation = 1);
void WriteText(const fs::path& path, const std::string& text);
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes);
// The JPEG with the picture size in its start-of-frame header changed to width x height: the scans that
// follow still describe the old size, so libjpeg meets the new one as a big picture whose data ends early.
std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> jpeg, int width, int height);
std::string ReadBytes(const fs::path& path);

}  // namespace pellarin::picture::test
