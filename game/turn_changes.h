// What one turn of the game changes on the screen: its steps in the order a screen makes them, and the game after it.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>

#include "cells.h"
#include "jump_table.h"

namespace pellarin {

// The kinds of change a turn asks of the screen. The numbers are also the codes the page's script reads.
enum class StepKind : std::int32_t {
  kShowTile = 1,        // the cell shows tile `tile`
  kEnableCell = 2,      // the cell takes clicks, with the hand cursor
  kDisableCell = 3,     // the cell takes no clicks, with the default cursor
  kMoveOverlay = 4,     // the piece's overlay onto the cell's origin
  kShowOverlay = 5,     // the overlay becomes visible where it stands
  kHideOverlay = 6,     // the overlay becomes invisible and stays where it is
  kScoreCaption = 7,    // the score label shows ScoreCaption(score)
  kShowEndWindow = 8,   // the end-of-game window opens, not modal
  kInitEndWindow = 9,   // the end-of-game window shows `score` and its message
};

// One change on the screen. Only the fields its kind names mean anything; the others stay at their defaults.
struct ScreenStep {
  StepKind kind = StepKind::kShowTile;
  std::int32_t cell = kNoCell;  // kShowTile, kEnableCell, kDisableCell, kMoveOverlay
  std::int32_t tile = 0;        // kShowTile: the tile index (board_art.h) the game asks for
  std::int32_t score = 0;       // kScoreCaption, kInitEndWindow
  constexpr bool operator==(const ScreenStep&) const = default;
};

// The score label's caption: the score in decimal, without leading zeros or blanks.
inline std::string ScoreCaption(std::int32_t score) { return std::to_string(score); }

// What a screen can read of the game after a turn.
struct GameSummary {
  std::int32_t score = -1;
  bool over = false;           // no cell is reachable: the end-of-game window has been opened
  bool won = false;            // over with the score of a whole tour
  std::int32_t unvisited = 0;  // the cells the piece has not landed on in this game
  constexpr bool operator==(const GameSummary&) const = default;
};

// The most steps one turn can take: a new game covers and stops all 64 cells, shows the overlay, re-covers the
// eight slots, lands and offers up to eight cells, then sets the caption; a jump takes fewer, with the end's three.
inline constexpr int kMaxTurnSteps = 2 * kCellCount + 1 + 2 * kMaxJumps + 2 + 2 * kMaxJumps + 1 + 3;

// A turn's changes: the steps in order, and the summary of the game the turn has left. A plain value of fixed
// size, so answering a turn allocates nothing.
class TurnChanges {
 public:
  void Add(const ScreenStep& step) {
    assert(count_ < kMaxTurnSteps);
    steps_[static_cast<std::size_t>(count_++)] = step;
  }

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const ScreenStep& operator[](int i) const {
    assert(i >= 0 && i < count_);
    return steps_[static_cast<std::size_t>(i)];
  }
  const ScreenStep* begin() const { return steps_.data(); }
  const ScreenStep* end() const { return steps_.data() + count_; }

  GameSummary summary;

 private:
  std::array<ScreenStep, kMaxTurnSteps> steps_{};
  int count_ = 0;
};

}  // namespace pellarin
