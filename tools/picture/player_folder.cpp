// PlayerFolder: the XDG data home's pellarin folder.
#include "player_folder.h"

namespace pellarin::picture {
namespace {

bool Absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::filesystem::path PlayerFolder(const char* xdg_data_home, const char* home) {
  if (Absolute(xdg_data_home)) return std::filesystem::path(xdg_data_home) / "pellarin";
  if (Absolute(home)) return std::filesystem::path(home) / ".local" / "share" / "pellarin";
  return {};
}

}  // namespace pellarin::picture
