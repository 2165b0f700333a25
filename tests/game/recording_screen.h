// A test screen for the game core: records its screen calls, models what each cell shows, and checks the invariants.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_core.h"

namespace pellarin::testing {

// What one cell of the modelled screen shows and whether it takes clicks.
struct ModelCell {
  int tile = -1;  // the tile whose copy the cell shows; -1: no picture yet
  bool enabled = true;
  bool hand = false;
};

class RecordingScreen : public GameCore {
 public:
  std::vector<std::string> calls;
  std::array<ModelCell, kCellCount + 1> cells{};
  int scratch_tile = -1;
  int overlay_cell = 0;
  bool overlay_visible = false;
  std::string caption = "0";
  int end_window_opens = 0;
  int end_window_score = -1;

  void Forget() { calls.clear(); }
  size_t Count(const std::string& call) const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), call)); }
  // Index of the first call equal to `call`, or calls.size() if none.
  size_t IndexOf(const std::string& call) const {
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }

 protected:
  void FetchTile(std::int32_t index) override {
    calls.push_back("fetch " + std::to_string(index));
    scratch_tile = index;
  }
  void ShowTileBuffer(std::int32_t cell) override {
    calls.push_back("show " + std::to_string(cell));
    cells[static_cast<size_t>(cell)].tile = scratch_tile;
  }
  void EnableCell(std::int32_t cell) override {
    calls.push_back("enable " + std::to_string(cell));
    cells[static_cast<size_t>(cell)].enabled = true;
    cells[static_cast<size_t>(cell)].hand = true;
  }
  void DisableCell(std::int32_t cell) override {
    calls.push_back("disable " + std::to_string(cell));
    cells[static_cast<size_t>(cell)].enabled = false;
    cells[static_cast<size_t>(cell)].hand = false;
  }
  void MoveOverlay(std::int32_t cell) override {
    calls.push_back("move " + std::to_string(cell));
    overlay_cell = cell;
  }
  void ShowOverlay() override {
    calls.push_back("overlay on");
    overlay_visible = true;
  }
  void HideOverlay() override {
    calls.push_back("overlay off");
    overlay_visible = false;
  }
  void SetScoreCaption(const std::string& text) override {
    calls.push_back("caption " + text);
    caption = text;
  }
  void ShowEndWindow() override {
    calls.push_back("end window");
    ++end_window_opens;
  }
  void InitEndWindow(std::int32_t score) override {
    calls.push_back("win init " + std::to_string(score));
    end_window_score = score;
  }
};

// The cells of a jump-table row, in table order.
inline std::vector<int> RowOfJumps(int cell) {
  const JumpRow& row = kJumpTable[static_cast<size_t>(cell)];
  return {row.cells.begin(), row.cells.begin() + row.count};
}

// The invariants that hold between two events, checked against the modelled screen.
inline void ExpectInvariants(const RecordingScreen& game) {
  SCOPED_TRACE("score " + std::to_string(game.Score()) + ", current cell " + std::to_string(game.CurrentCell()));
  int visited = 0;
  bool any_reachable = false;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const ModelCell& shown = game.cells[static_cast<size_t>(cell)];
    const bool candidate = game.InMoves(cell);
    if (game.Visited()[cell]) {
      ++visited;
      EXPECT_EQ(shown.tile, PieceTile(cell)) << "visited cell " << cell;
      EXPECT_FALSE(shown.enabled) << "visited cell " << cell;
    } else if (candidate) {
      any_reachable = true;
      EXPECT_EQ(shown.tile, kReachableFace) << "reachable cell " << cell;
      EXPECT_TRUE(shown.enabled && shown.hand) << "reachable cell " << cell;
    } else {
      EXPECT_EQ(shown.tile, kCoveredFace) << "covered cell " << cell;
      EXPECT_FALSE(shown.enabled) << "covered cell " << cell;
    }
  }
  EXPECT_EQ(game.Score(), visited - 1);
  std::vector<int> moves;
  for (int cell : game.Moves()) {
    if (cell != kNoCell) moves.push_back(cell);
  }
  EXPECT_EQ(moves, RowOfJumps(game.CurrentCell()));
  EXPECT_EQ(game.caption, std::to_string(game.Score()));
  EXPECT_EQ(game.overlay_cell, game.CurrentCell());
  EXPECT_EQ(game.overlay_visible, any_reachable);
  EXPECT_EQ(game.IsOver(), !any_reachable);
  if (!any_reachable) {
    EXPECT_EQ(game.end_window_score, game.Score());
  }
}

// The cells the core counts as reachable.
inline std::vector<int> ReachableCells(const RecordingScreen& game) {
  std::vector<int> cells;
  for (int cell = 1; cell <= kCellCount; ++cell) if (game.IsReachable(cell)) cells.push_back(cell);
  return cells;
}

// The cells the modelled screen offers: the reachable face, taking clicks with the hand cursor.
inline std::vector<int> OfferedCells(const RecordingScreen& game) {
  std::vector<int> cells;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const ModelCell& shown = game.cells[static_cast<size_t>(cell)];
    if (shown.tile == kReachableFace && shown.enabled && shown.hand) cells.push_back(cell);
  }
  return cells;
}

}  // namespace pellarin::testing
