// Shared helpers of the data tests: where the committed files are, reading them, the list the tool must write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pellarin::data_test {

inline std::filesystem::path SourceDir() { return PELLARIN_SOURCE_DIR; }
inline std::filesystem::path DataDir() { return SourceDir() / "data"; }

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file the tool writes under --out, relative to it: the names the game and its packaging load.
inline std::vector<std::string> ExpectedOutputs() {
  std::vector<std::string> files = {
      "graphics",          "pellarin.vid",      "Readme.txt",         "art/art.qrc",        "art/icon-16c.png", "art/icon-256c.png",
      "art/icon.svg",      "art/about.png",     "art/play.png",       "art/ok.png",       "art/help.png",
      "art/close.png",     "art/finished.png",  "art/help-icon.png",  "art/play.svg",     "art/ok.svg",
      "art/help.svg",      "art/close.svg",
      "icons/hicolor/scalable/apps/pellarin.svg",
  };
  for (int n : {16, 22, 24, 32, 48, 64, 128, 256}) {
    files.push_back("icons/hicolor/" + std::to_string(n) + "x" + std::to_string(n) + "/apps/pellarin.png");
  }
  return files;
}

}  // namespace pellarin::data_test
