// A test screen for the game: applies each turn's steps to a model of what each cell shows, writes the steps down, and checks the invariants.
#pragma once

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_core.h"

namespace pellarin {

// What a failed check prints of a game and of a turn's summary.
inline void PrintTo(const GameSummary& s, std::ostream* os) {
  *os << "score " << s.score << (s.over ? ", over" : "") << (s.won ? ", won" : "") << ", " << s.unvisited
      << " unvisited";
}
inline void PrintTo(const Game& game, std::ostream* os) {
  *os << "the game with score " << game.Score() << " on cell " << game.KnightCell();
}

}  // namespace pellarin

namespace pellarin::testing {

// What one cell of the modelled screen shows and whether it takes clicks.
struct ModelCell {
  int tile = -1;  // the tile the cell shows; -1: no picture yet
  bool enabled = true;
  bool hand = false;
};

// A step as the tests write it: "show 18 19" (cell, tile), "enable 18", "disable 11", "move 18", "overlay on",
// "overlay off", "caption 1", "end window", "win init 7".
inline std::string StepText(const ScreenStep& step) {
  const std::string cell = std::to_string(step.cell);
  switch (step.kind) {
    case StepKind::kShowTile: return "show " + cell + " " + std::to_string(step.tile);
    case StepKind::kEnableCell: return "enable " + cell;
    case StepKind::kDisableCell: return "disable " + cell;
    case StepKind::kMoveOverlay: return "move " + cell;
    case StepKind::kShowOverlay: return "overlay on";
    case StepKind::kHideOverlay: return "overlay off";
    case StepKind::kScoreCaption: return "caption " + ScoreCaption(step.score);
    case StepKind::kShowEndWindow: return "end window";
    case StepKind::kInitEndWindow: return "win init " + std::to_string(step.score);
  }
  return "unknown step " + std::to_string(static_cast<int>(step.kind));
}

inline std::vector<std::string> StepTexts(const TurnChanges& turn) {
  std::vector<std::string> texts;
  for (const ScreenStep& step : turn) texts.push_back(StepText(step));
  return texts;
}

// A game on the modelled screen: every turn of `game` played through FirstGame, CellClick or NewGame here is
// shown step by step, and its steps are added to `calls`.
class RecordingScreen {
 public:
  Game game;
  std::vector<std::string> calls;
  std::array<ModelCell, kCellCount + 1> cells{};
  int overlay_cell = 0;
  bool overlay_visible = false;
  std::string caption = "0";
  int end_window_opens = 0;
  int end_window_score = -1;

  void FirstGame() { Show(game.FirstGame()); }
  void CellClick(std::int32_t k) { Show(game.CellClick(k)); }
  void NewGame() { Show(game.NewGame()); }

  void Show(const TurnChanges& turn) {
    for (const ScreenStep& step : turn) Apply(step);
  }

  void Forget() { calls.clear(); }
  size_t Count(const std::string& call) const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), call)); }
  // Index of the first call equal to `call`, or calls.size() if none.
  size_t IndexOf(const std::string& call) const {
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }

 private:
  void Apply(const ScreenStep& step) {
    calls.push_back(StepText(step));
    ModelCell* cell = IsCell(step.cell) ? &cells[static_cast<size_t>(step.cell)] : nullptr;
    switch (step.kind) {
      case StepKind::kShowTile:
        ASSERT_NE(cell, nullptr) << calls.back();
        cell->tile = step.tile;
        break;
      case StepKind::kEnableCell:
        ASSERT_NE(cell, nullptr) << calls.back();
        cell->enabled = cell->hand = true;
        break;
      case StepKind::kDisableCell:
        ASSERT_NE(cell, nullptr) << calls.back();
        cell->enabled = cell->hand = false;
        break;
      case StepKind::kMoveOverlay: overlay_cell = step.cell; break;
      case StepKind::kShowOverlay: overlay_visible = true; break;
      case StepKind::kHideOverlay: overlay_visible = false; break;
      case StepKind::kScoreCaption: caption = ScoreCaption(step.score); break;
      case StepKind::kShowEndWindow: ++end_window_opens; break;
      case StepKind::kInitEndWindow: end_window_score = step.score; break;
    }
  }
};

// The cells of a jump-table row, in table order.
inline std::vector<int> RowOfJumps(int cell) {
  const JumpRow& row = kJumpTable[static_cast<size_t>(cell)];
  return {row.cells.begin(), row.cells.begin() + row.count};
}

// The invariants that hold between two events, checked against the modelled screen.
inline void ExpectInvariants(const RecordingScreen& screen) {
  const Game& game = screen.game;
  SCOPED_TRACE("score " + std::to_string(game.Score()) + ", current cell " + std::to_string(game.KnightCell()));
  int visited = 0;
  bool any_reachable = false;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const ModelCell& shown = screen.cells[static_cast<size_t>(cell)];
    const bool candidate = game.IsCandidate(cell);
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
  for (int cell : game.Candidates()) {
    if (cell != kNoCell) moves.push_back(cell);
  }
  EXPECT_EQ(moves, RowOfJumps(game.KnightCell()));
  EXPECT_EQ(screen.caption, std::to_string(game.Score()));
  EXPECT_EQ(screen.overlay_cell, game.KnightCell());
  EXPECT_EQ(screen.overlay_visible, any_reachable);
  EXPECT_EQ(game.IsOver(), !any_reachable);
  if (!any_reachable) {
    EXPECT_EQ(screen.end_window_score, game.Score());
  }
}

// The cells the game counts as reachable.
inline std::vector<int> ReachableCells(const Game& game) {
  std::vector<int> cells;
  for (int cell = 1; cell <= kCellCount; ++cell) if (game.IsReachable(cell)) cells.push_back(cell);
  return cells;
}

// The cells the modelled screen offers: the reachable face, taking clicks with the hand cursor.
inline std::vector<int> OfferedCells(const RecordingScreen& screen) {
  std::vector<int> cells;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    const ModelCell& shown = screen.cells[static_cast<size_t>(cell)];
    if (shown.tile == kReachableFace && shown.enabled && shown.hand) cells.push_back(cell);
  }
  return cells;
}

}  // namespace pellarin::testing
