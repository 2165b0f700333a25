// ReadmeText: the text of data/Readme.txt, the read-me the help text and the About window point to.
#pragma once

#include <string>
#include <string_view>

namespace pellarin::data {

// The read-me in plain words: what the game is, how to play, where a picture of the player's own goes, how to
// reach its makers, and the licence, whose text is given (the project's LICENSE file).
std::string ReadmeText(std::string_view licence);

}  // namespace pellarin::data
