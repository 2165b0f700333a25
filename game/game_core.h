// The game: its four state variables and the turn cycle, reaching the screen only through pure virtual operations.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>

#include "board_art.h"
#include "cells.h"
#include "jump_table.h"

namespace pellarin {

// Faces an unvisited cell can show; each is also the tile index of that face.
enum Face : std::int32_t { kCoveredFace = kCoveredTile, kReachableFace = kReachableTile };

using MoveSlots = OneBased<std::int32_t, kMaxJumps>;
using VisitedFlags = OneBased<std::uint8_t, kCellCount>;

// The score of a whole tour: every cell but the first one jumped onto. A game that ends with it is won.
inline constexpr std::int32_t kWinningScore = kCellCount - 1;
constexpr bool IsWinningScore(std::int32_t score) { return score == kWinningScore; }

// The game core. The main window derives from it and provides the screen operations; the core
// owns no timer, never waits and never draws: it only answers calls.
class GameCore {
 public:
  virtual ~GameCore() = default;

  // The game state, read-only: the core is its one writer. Views, tools, benchmarks and tests read
  // it here and play only through CellClick and PlayAgain.
  const MoveSlots& Moves() const { return moves_; }
  std::int32_t Score() const { return score_; }
  std::int32_t CurrentCell() const { return current_cell_; }
  const VisitedFlags& Visited() const { return visited_; }

  // Game operations.
  void CoverAll();
  void Check();
  void Cover();
  void MoveB();
  void ShowMoves(std::int32_t cell);
  void ChooseMove();
  void HaveWon();
  void PlayAgain();

  // Cell operations for the controller. Each leaves alone a number that names no cell and a
  // cell that has been visited; LeavesAlone is that one rule.
  void DrawButton(std::int32_t cell, std::int32_t face);
  void MakeActive(std::int32_t cell);
  void StopActive(std::int32_t cell);
  bool LeavesAlone(std::int32_t cell) const { return !IsCell(cell) || visited_[cell] != 0; }

  // A click on cell k plays a turn onto k (CurrentCell := k, then Check); PlayAgain starts a new game.
  // There is no legality test: only reachable cells take clicks on the screen.
  void CellClick(std::int32_t k);

  // Queries derived from the state, for views and tools.
  bool InMoves(std::int32_t cell) const;
  bool IsReachable(std::int32_t cell) const { return IsCell(cell) && !visited_[cell] && InMoves(cell); }
  bool IsOver() const;  // no slot of Moves names an unvisited cell
  std::int32_t Unvisited() const;  // the cells the piece has not landed on in this game

 protected:
  // What the core needs of the screen.
  virtual void FetchTile(std::int32_t index) = 0;          // tile `index` into the scratch bitmap
  virtual void ShowTileBuffer(std::int32_t cell) = 0;      // the cell gets a copy of the scratch bitmap
  virtual void EnableCell(std::int32_t cell) = 0;          // takes clicks, hand cursor
  virtual void DisableCell(std::int32_t cell) = 0;         // takes no clicks, default cursor
  virtual void MoveOverlay(std::int32_t cell) = 0;         // the piece's overlay onto the cell's origin
  virtual void ShowOverlay() = 0;
  virtual void HideOverlay() = 0;
  virtual void SetScoreCaption(const std::string& text) = 0;
  virtual void ShowEndWindow() = 0;                        // opens the end-of-game window, not modal
  virtual void InitEndWindow(std::int32_t score) = 0;      // the end-of-game window's WinInit

 private:
  // The game state with its values at program load.
  MoveSlots moves_{1};
  std::int32_t score_ = -1;
  std::int32_t current_cell_ = kNoCell;
  VisitedFlags visited_{0};
};

}  // namespace pellarin
