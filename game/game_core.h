// The game: its four state variables and the turn cycle, reaching the screen only through pure virtual operations.
#pragma once

#include <array>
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

// Calls X(k) for every cell k, 1 … 64: the one list behind Image1Click … Image64Click and their table.
#define PELLARIN_EACH_CELL(X) \
  X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) \
  X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) \
  X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) \
  X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) \
  X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(40) \
  X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) \
  X(49) X(50) X(51) X(52) X(53) X(54) X(55) X(56) \
  X(57) X(58) X(59) X(60) X(61) X(62) X(63) X(64)

// The game core. The main window derives from it and provides the screen operations; the core
// owns no timer, never waits and never draws: it only answers calls.
class GameCore {
 public:
  virtual ~GameCore() = default;

  // The game state, read-only: the core is its one writer. Views, tools, benchmarks and tests read
  // it here and play only through the click handlers (CellClick, Image1Click … Image64Click) and
  // PlayAgain.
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

  // Click handlers: a click on cell k plays a turn onto k (CurrentCell := k, then Check); Play
  // starts a new game. There is no legality test: only reachable cells take clicks on the screen.
  void CellClick(std::int32_t k);

  // Image1Click … Image64Click by cell number, for the view that delivers the clicks:
  // (game.*GameCore::CellHandler(k))() runs the handler of cell k.
  using CellHandlerFn = void (GameCore::*)();
  static constexpr CellHandlerFn CellHandler(std::int32_t k);
#define PELLARIN_CELL_HANDLER(k) \
  void Image##k##Click() { CellClick(k); }
  PELLARIN_EACH_CELL(PELLARIN_CELL_HANDLER)
#undef PELLARIN_CELL_HANDLER
  void BitBtn3Click() { PlayAgain(); }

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

// kCellHandlers[k - 1] is the click handler of cell k.
#define PELLARIN_HANDLER_ENTRY(k) &GameCore::Image##k##Click,
inline constexpr std::array<GameCore::CellHandlerFn, kCellCount> kCellHandlers{PELLARIN_EACH_CELL(PELLARIN_HANDLER_ENTRY)};
#undef PELLARIN_HANDLER_ENTRY
#undef PELLARIN_EACH_CELL

constexpr GameCore::CellHandlerFn GameCore::CellHandler(std::int32_t k) {
  assert(IsCell(k));
  return kCellHandlers[static_cast<std::size_t>(k - 1)];
}

}  // namespace pellarin
