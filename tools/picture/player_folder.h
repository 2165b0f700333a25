// The player's own Pellarin folder, which the installed launcher starts the game in when it holds a picture.
#pragma once

#include <filesystem>

namespace pellarin::picture {

// $XDG_DATA_HOME/pellarin, or $HOME/.local/share/pellarin when XDG_DATA_HOME is unset, empty or not an absolute
// path (as the XDG base directory rules say); empty when HOME is needed and is unset, empty or not absolute.
// Either argument may be null.
std::filesystem::path PlayerFolder(const char* xdg_data_home, const char* home);

}  // namespace pellarin::picture
