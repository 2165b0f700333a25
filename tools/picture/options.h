// The command line of pellarin-picture: [--force] [--faces FILE] PHOTO [OUTPUT], --remove, --help, --version.
#pragma once

#include <string>
#include <vector>

namespace pellarin::picture {

struct Options {
  bool force = false;    // replace an existing OUTPUT (or the picture in the player's own folder)
  bool remove = false;   // take the player's own picture away again
  bool help = false;     // print the usage and stop
  bool version = false;  // print the version and stop
  std::string faces;     // the strip whose tiles 0 and 1 are kept; empty: look in the usual places
  std::string input;
  std::string output;    // empty: the player's own folder, with the game's clip copied beside the picture
};

struct ParsedArguments {
  Options options;
  std::string error;  // non-empty for a usage error; options is then meaningless
};

// Parses the arguments after the program name. "--" ends the options; "-" alone is an ordinary name.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

// The usage text, one line per form, ending in a newline.
std::string UsageText();

}  // namespace pellarin::picture
