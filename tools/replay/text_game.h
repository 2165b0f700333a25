// TextGame: the game played on a text screen, for replaying move lists from the command line.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "game_core.h"

namespace pellarin {

class TextGame {
 public:
  TextGame();  // starts the first game

  // Plays a jump onto `cell`. Returns an empty string, or why the jump is not allowed.
  std::string Jump(int cell);

  // The board (jump number on visited cells, "**" on reachable ones, ".." on covered ones),
  // the score and whether the game is over.
  void Print(std::ostream& out) const;

  // The game as it stands, for reading.
  const pellarin::Game& Game() const { return game_; }
  const std::vector<int>& Path() const { return path_; }
  // The score the end-of-game window was opened with, -1 before the end.
  int EndWindowScore() const { return end_score_; }

 private:
  pellarin::Game game_;
  std::vector<int> path_;
  int end_score_ = -1;
};

// Reads cell numbers separated by blanks, commas or newlines. Returns false and sets `error`
// on anything that is not a number.
bool ParseCells(const std::string& text, std::vector<int>& cells, std::string& error);

}  // namespace pellarin
