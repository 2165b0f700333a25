// Parsing pellarin-picture's command line.
#include "options.h"

#include "error_texts.h"
#include "shown_text.h"

namespace pellarin::picture {

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
  ParsedArguments parsed;
  Options& o = parsed.options;
  std::vector<std::string> names;
  bool options_done = false;
  bool faces_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      names.push_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--force" || arg == "-f") {
      o.force = true;
    } else if (arg == "--remove") {
      o.remove = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--faces" || arg.rfind("--faces=", 0) == 0) {
      if (faces_given) {
        parsed.error = "--faces given twice";
        return parsed;
      }
      faces_given = true;
      if (arg == "--faces") {
        if (i + 1 == args.size()) {
          parsed.error = "--faces needs a file name";
          return parsed;
        }
        o.faces = args[++i];
      } else {
        o.faces = arg.substr(8);
      }
      if (o.faces.empty()) {
        parsed.error = "--faces needs a file name";
        return parsed;
      }
    } else {
      parsed.error = "unknown option " + pellarin::ui::ShownText(arg, pellarin::ui::TextUse::kTerminal);
      return parsed;
    }
  }
  if (o.help || o.version) return parsed;
  if (o.remove) {
    if (!names.empty()) parsed.error = "--remove takes no file names";
    if (faces_given) parsed.error = "--remove does not go with --faces";
    return parsed;
  }
  if (names.empty() || names.size() > 2) {
    parsed.error = names.empty() ? "an input picture is needed" : "too many file names";
    return parsed;
  }
  o.input = names[0];
  if (names.size() == 2) o.output = names[1];
  if (o.input.empty() || (names.size() == 2 && o.output.empty())) parsed.error = "a file name is empty";
  return parsed;
}

std::string UsageText() {
  return "usage: pellarin-picture [--force] [--faces FILE] PHOTO [OUTPUT]\n"
         "       pellarin-picture --remove\n"
         "       pellarin-picture --help | --version\n";
}

}  // namespace pellarin::picture
