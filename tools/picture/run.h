// The whole pellarin-picture command, callable with its arguments, the places it looks in, and output streams.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace pellarin::picture {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // unreadable, refused or too small input, no faces or clip, output taken, write failed
inline constexpr int kExitUsage = 2;    // a command line that does not parse

inline constexpr int kJpegQuality = 92;

struct Places {
  // The folder the game's own "graphics" and "pellarin.vid" are installed in: the faces when neither --faces
  // nor ./graphics names them, and the clip copied into the player's folder.
  std::filesystem::path installed_data;
  // The player's own folder (PlayerFolder); empty when it cannot be found.
  std::filesystem::path player_folder;
};

// Runs the command: `args` are the arguments after the program name.
int Run(const std::vector<std::string>& args, const Places& places, std::ostream& out, std::ostream& err);

}  // namespace pellarin::picture
