// The game: its four state variables and the turn cycle, a plain value that answers each turn with what it changed.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>

#include "board_art.h"
#include "cells.h"
#include "jump_table.h"
#include "turn_changes.h"

namespace pellarin {

// Faces an unvisited cell can show; each is also the tile index of that face.
enum Face : std::int32_t { kCoveredFace = kCoveredTile, kReachableFace = kReachableTile };

using MoveSlots = OneBased<std::int32_t, kMaxJumps>;
using VisitedFlags = OneBased<std::uint8_t, kCellCount>;

// The score of a whole tour: every cell but the first one jumped onto. A game that ends with it is won.
inline constexpr std::int32_t kWinningScore = kCellCount - 1;
constexpr bool IsWinningScore(std::int32_t score) { return score == kWinningScore; }

// The game. It owns no timer, never waits and never draws: each turn (the first game, a cell click, Play) answers
// with its changes, the steps a screen makes in their order and a summary of the game after it. A screen holds a
// game, applies each turn's steps and reads the state here; copies are independent games.
class Game {
 public:
  // The game state, read-only: the game is its one writer.
  const MoveSlots& Candidates() const { return candidates_; }
  std::int32_t Score() const { return score_; }
  std::int32_t KnightCell() const { return knight_cell_; }
  const VisitedFlags& Visited() const { return visited_; }

  // The turns. The first game is SetUpBoard from the state at program load, as start-up runs it once the tiles are
  // loaded. A click on cell k (the cell view's click) plays a turn onto k: KnightCell := k, then TakeTurn; there is no
  // legality test, since only reachable cells take clicks on the screen. NewGame (Play) starts a new game.
  TurnChanges FirstGame();
  TurnChanges CellClick(std::int32_t k);
  TurnChanges NewGame();

  // The steps of a turn, each adding its changes to `turn` in order.
  void SetUpBoard(TurnChanges& turn);
  void TakeTurn(TurnChanges& turn);
  void CoverCandidates(TurnChanges& turn);
  void Land(TurnChanges& turn);
  void FindCandidates(std::int32_t cell);  // changes only the candidates: nothing on the screen
  void OfferCandidates(TurnChanges& turn);
  void EndIfStuck(TurnChanges& turn);

  // Cell operations for the controller. Each leaves alone a number that names no cell and a cell that has been
  // visited, adding nothing to the turn; LeavesAlone is that one rule.
  void ShowFace(TurnChanges& turn, std::int32_t cell, std::int32_t face);
  void EnableCell(TurnChanges& turn, std::int32_t cell);
  void DisableCell(TurnChanges& turn, std::int32_t cell);
  bool LeavesAlone(std::int32_t cell) const { return !IsCell(cell) || visited_[cell] != 0; }

  // Queries derived from the state, for screens and tools.
  bool IsCandidate(std::int32_t cell) const;
  bool IsReachable(std::int32_t cell) const { return IsCell(cell) && !visited_[cell] && IsCandidate(cell); }
  bool IsOver() const;  // no slot of the candidates names an unvisited cell
  std::int32_t Unvisited() const;  // the cells the piece has not landed on in this game
  GameSummary Summary() const;

  bool operator==(const Game&) const = default;

 private:
  // The game state with its values at program load.
  MoveSlots candidates_{1};
  std::int32_t score_ = -1;
  std::int32_t knight_cell_ = kNoCell;
  VisitedFlags visited_{0};
};

}  // namespace pellarin
