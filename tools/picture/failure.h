// Failure: the one exception of pellarin-picture, carrying a message for the user.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "error_texts.h"
#include "shown_text.h"

namespace pellarin::picture {

// A failure to report to the user; what() is the whole message.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file's name as every message shows it: 'name', its control characters and bytes that are not UTF-8 escaped
// as the game shows names (pellarin::ui::ShownText), so that a name cannot move the terminal's cursor or ring its bell.
inline std::string Quoted(const std::filesystem::path& path) {
  return "'" + pellarin::ui::ShownText(path.string(), pellarin::ui::TextUse::kTerminal) + "'";
}

}  // namespace pellarin::picture
