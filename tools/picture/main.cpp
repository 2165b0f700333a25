// pellarin-picture: makes a Pellarin "graphics" strip from a picture of the player's own.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <QtGlobal>

#include "board_art.h"
#include "player_folder.h"
#include "run.h"

namespace {

// The folder of the game's data installed beside this program: found from where the program lies, so that an
// install into another prefix (cmake --install --prefix, a package) finds its own data; run from the build
// folder, the source's data/ (the link pellarin-source-data that the build puts beside the program); else the
// configured one.
std::filesystem::path InstalledData() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto beside = (self.parent_path() / PELLARIN_DATA_FROM_BINDIR).lexically_normal();
    if (std::filesystem::is_regular_file(beside / pellarin::kStripFile, ec)) return beside;
    const auto source = self.parent_path() / "pellarin-source-data";
    if (std::filesystem::is_symlink(source, ec) && std::filesystem::is_regular_file(source / pellarin::kStripFile, ec))
      return std::filesystem::canonical(source, ec);
  }
  return PELLARIN_INSTALLED_DATA;
}

// Every failure is reported once, in the program's own words: what Qt's decoders would say repeats it.
void Silence(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(Silence);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const pellarin::picture::Places places{
      InstalledData(), pellarin::picture::PlayerFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))};
  return pellarin::picture::Run(args, places, std::cout, std::cerr);
}
