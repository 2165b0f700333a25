// The texts of the end-of-game, help and About windows, in plain C++: the desktop windows and the page show these.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pellarin::texts {

// The help window's text, line by line, blanks at either end included.
inline constexpr std::array<std::string_view, 35> kHelpLines = {
    "      Welcome to Pellarin!",
    "",
    "It is free for all the fans of Leonhard Euler.",
    "Check the \"Readme.txt\" file for more information!",
    "",
    "Here is some help for those who don't know where",
    "to start:",
    "",
    "The game is based on the know math problem of ",
    "horse jumping on a chess board. You will notice that ",
    "in this case the vintel can move only at certain ",
    "directions. Use your mouse to move the vintel ",
    "onto the next board. All possible moves are shown ",
    "every time. Each time you jump, one part of the ",
    "picture is uncovered. The game ends, when there ",
    "are no more possible moves or you uncover the ",
    "whole picture.",
    "",
    "You will notice that it's pretty hard to see the full ",
    "picture, so you can be happy with a high score. The ",
    "top score you can get is 63 when you uncover all ",
    "the parts. Study your moves and maybe you will ",
    "manage to win this game.",
    "",
    "The game was brought to you by:",
    "",
    "                The Pellarin developers",
    "   https://pellarin.example.org/",
    "",
    "",
    "Dedicated to Leonhard Euler, who ",
    "studied the knight's tour in 1759.",
    "",
    "",
    "                         Enjoy playing!!!",
};

// The end-of-game window's message: a headline and a line below it.
struct EndMessage {
  std::string_view headline;
  std::string_view line;
};

inline constexpr EndMessage kWonMessage{"Congratulations!", "You have won the game..."};
inline constexpr EndMessage kLostMessage{"No more moves...", "Try playing again..."};

// The message for a won or a lost game; whether a score wins is the game's rule (IsWinningScore).
constexpr const EndMessage& EndMessageFor(bool won) { return won ? kWonMessage : kLostMessage; }
// A score is no answer to "won?": ask the game's rule (IsWinningScore) first.
const EndMessage& EndMessageFor(int score) = delete;

// What a screen reader says after a turn (`turn`: the score and the reachable cells), on the desktop and on the
// page: once the game is over, the end-of-game message follows, since a screen reader reads the end-of-game
// dialog's longer lines only, not its one-word headline.
inline std::string TurnAnnouncementWithEnd(std::string turn, bool over, bool won) {
  if (!over) return turn;
  const EndMessage& message = EndMessageFor(won);
  return turn + " " + std::string(message.headline) + " " + std::string(message.line);
}

// What a screen reader calls the piece on the board.
inline constexpr std::string_view kKnightName = "The knight";

// The About window's texts.
inline constexpr std::string_view kProductName = "Pellarin";
inline constexpr std::string_view kVersion = "Version 1.0";
inline constexpr std::string_view kCopyright = "(c) 2026 Pellarin devs";
inline constexpr std::string_view kEmailLabel = "email:";
inline constexpr std::string_view kEmail = "pellarin@example.org";
inline constexpr std::string_view kWebLabel = "web:";
inline constexpr std::string_view kWeb = "https://pellarin.example.org/";
inline constexpr std::string_view kReadmePointer = "Refer to 'Readme.TXT' for more info...";

}  // namespace pellarin::texts
