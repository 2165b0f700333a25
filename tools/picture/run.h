// The whole pellarin-picture command, callable with its arguments and output streams.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace pellarin::picture {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // unreadable or too small input, no faces, output exists, write failed
inline constexpr int kExitUsage = 2;    // a command line that does not parse

inline constexpr int kJpegQuality = 92;

// Runs the command: `args` are the arguments after the program name, `installed_faces` is the strip
// installed with the game, looked at when neither --faces nor ./graphics names one.
int Run(const std::vector<std::string>& args, const std::filesystem::path& installed_faces, std::ostream& out,
        std::ostream& err);

}  // namespace pellarin::picture
