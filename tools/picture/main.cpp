// pellarin-picture: makes a Pellarin "graphics" strip from a picture of the player's own.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <QLoggingCategory>
#include <QString>

#include "board_art.h"
#include "run.h"

namespace {

// The game's strip installed beside this program: found from where the program lies, so that an install
// into another prefix (cmake --install --prefix, a package) finds its own data; else the configured place.
std::filesystem::path InstalledFaces() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto beside = (self.parent_path() / PELLARIN_DATA_FROM_BINDIR / pellarin::kStripFile).lexically_normal();
    if (std::filesystem::is_regular_file(beside, ec)) return beside;
  }
  return PELLARIN_INSTALLED_FACES;
}

}  // namespace

int main(int argc, char** argv) {
  // Every failure is reported once, in the program's own words; Qt's decoder warnings would repeat it.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.warning=false"));
  const std::vector<std::string> args(argv + 1, argv + argc);
  return pellarin::picture::Run(args, InstalledFaces(), std::cout, std::cerr);
}
