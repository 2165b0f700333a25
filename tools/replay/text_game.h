// TextGame: the game core on a text screen, for replaying move lists from the command line.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "game_core.h"

namespace pellarin {

class TextGame : public GameCore {
 public:
  TextGame();  // starts the first game

  // Plays a jump onto `cell`. Returns an empty string, or why the jump is not allowed.
  std::string Jump(int cell);

  // The board (jump number on visited cells, "**" on reachable ones, ".." on covered ones),
  // the score and whether the game is over.
  void Print(std::ostream& out) const;

  const std::vector<int>& Path() const { return path_; }
  int EndWindowScore() const { return end_score_; }

 protected:
  void FetchTile(std::int32_t) override {}
  void ShowTileBuffer(std::int32_t) override {}
  void EnableCell(std::int32_t) override {}
  void DisableCell(std::int32_t) override {}
  void MoveOverlay(std::int32_t) override {}
  void ShowOverlay() override {}
  void HideOverlay() override {}
  void SetScoreCaption(const std::string&) override {}
  void ShowEndWindow() override {}
  void InitEndWindow(std::int32_t score) override { end_score_ = score; }

 private:
  std::vector<int> path_;
  int end_score_ = -1;
};

// Reads cell numbers separated by blanks, commas or newlines. Returns false and sets `error`
// on anything that is not a number.
bool ParseCells(const std::string& text, std::vector<int>& cells, std::string& error);

}  // namespace pellarin
