// pellarin-data: renders the art sources into the game's data files; same sources, same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "art_set.h"
#include "image_io.h"
#include "jpeg_writer.h"
#include "readme.h"
#include "sheet.h"

namespace {

namespace fs = std::filesystem;
using namespace pellarin::data;

constexpr int kJpegQuality = 95;

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: pellarin-data [--art DIR] --out DIR [--sheet FILE]\n"
               "  --art DIR     the SVG art sources (default: the tools/art folder of the source tree)\n"
               "  --out DIR     where to write graphics, pellarin.vid, art/ and icons/\n"
               "  --sheet FILE  also write the contact sheet (a PNG) there\n");
}

std::string QrcText(const ArtSet& art) {
  std::string text =
      "<!-- The game's pictures as Qt resources under :/art; written by pellarin-data, do not edit. -->\n"
      "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/art\">\n";
  for (const NamedImage& r : art.resources) text += "  <file>" + r.name + "</file>\n";
  text += "  <file>icon.svg</file>\n";
  for (const auto& source : art.glyph_sources) text += "  <file>" + source.first + "</file>\n";
  text += "</qresource>\n</RCC>\n";
  return text;
}

// The project's licence, which the read-me carries.
std::string Licence() {
  std::ifstream in(PELLARIN_LICENSE_FILE, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read the licence ") + PELLARIN_LICENSE_FILE);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const ArtSet& art, const fs::path& out) {
  const std::string readme = pellarin::data::ReadmeText(Licence());
  WriteFile(out / "Readme.txt", {readme.begin(), readme.end()});
  WriteFile(out / pellarin::kStripFile, EncodeJpeg(art.strip, kJpegQuality));
  WriteFile(out / pellarin::kClipFile, media::WriteRle8Clip(art.clip));
  for (const NamedImage& r : art.resources) WritePng(out / "art" / r.name, r.image);
  WriteFile(out / "art" / "icon.svg", art.icon_svg);
  for (const auto& [name, bytes] : art.glyph_sources) WriteFile(out / "art" / name, bytes);
  const std::string qrc = QrcText(art);
  WriteFile(out / "art" / "art.qrc", {qrc.begin(), qrc.end()});
  for (const auto& [size, image] : art.hicolor) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    WritePng(out / "icons" / "hicolor" / dir / "apps" / "pellarin.png", image);
  }
  WriteFile(out / "icons" / "hicolor" / "scalable" / "apps" / "pellarin.svg", art.icon_svg);
}

}  // namespace

int main(int argc, char** argv) {
  std::string art_dir = PELLARIN_ART_DIR, out, sheet;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--art" && has_value) {
      art_dir = argv[++i];
    } else if (arg == "--out" && has_value) {
      out = argv[++i];
    } else if (arg == "--sheet" && has_value) {
      sheet = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "pellarin-data: unexpected argument '%s'\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
  }
  if (out.empty()) {
    Usage(stderr);
    return 2;
  }
  // Rendering needs no screen; the offscreen platform keeps the tool usable on build machines.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  try {
    const ArtSet art = BuildArt(QString::fromStdString(art_dir));
    WriteAll(art, out);
    if (!sheet.empty()) WritePng(sheet, ContactSheet(art));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pellarin-data: %s\n", e.what());
    return 1;
  }
  return 0;
}
