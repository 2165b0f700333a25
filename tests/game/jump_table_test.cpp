// Tests of the jump table, FindCandidates and the state's load values.
#include <gtest/gtest.h>

#include <set>

#include "recording_screen.h"

namespace pellarin {
namespace {

// Calls ShowMoves on a RecordingScreen and checks the move slots it leaves behind against the
// knight's rule. FilledSlots serves both the table of chosen cells and the sweep over the board:
// it gathers the cells up to the first empty slot, reports a filled slot after an empty one, and
// keeps duplicates by using a multiset. A last test reads the state before any call has changed
// it.
std::multiset<int> FilledSlots(const MoveSlots& moves) {
  std::multiset<int> cells;
  bool seen_empty = false;
  for (int slot = 1; slot <= MoveSlots::Size(); ++slot) {
    if (moves[slot] == kNoCell) {
      seen_empty = true;
    } else {
      EXPECT_FALSE(seen_empty) << "row not packed from slot 1: cell in slot " << slot << " after an empty slot";
      cells.insert(moves[slot]);
    }
  }
  return cells;
}

struct FindCandidatesCase {
  const char* name;
  int cell;
  std::multiset<int> expected;
  friend void PrintTo(const FindCandidatesCase& c, std::ostream* os) { *os << c.name; }
};

class ShowMovesTable : public ::testing::TestWithParam<FindCandidatesCase> {};

TEST_P(ShowMovesTable, WritesTheRowPackedFromSlotOne) {
  Game game;
  game.FirstGame();
  game.FindCandidates(28);  // a full row first, so stale slots would show
  const Game before = game;
  game.FindCandidates(GetParam().cell);
  EXPECT_EQ(FilledSlots(game.Candidates()), GetParam().expected);
  // The candidates are all it writes: it takes no turn, so it cannot touch the screen either.
  EXPECT_EQ(game.Score(), before.Score());
  EXPECT_EQ(game.KnightCell(), before.KnightCell());
  EXPECT_EQ(game.Visited(), before.Visited());
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ShowMovesTable,
    ::testing::Values(FindCandidatesCase{"TopLeft", 1, {11, 18}}, FindCandidatesCase{"TopRight", 8, {14, 23}},
                      FindCandidatesCase{"BottomLeft", 57, {42, 51}}, FindCandidatesCase{"BottomRight", 64, {47, 54}},
                      FindCandidatesCase{"TopEdge", 4, {10, 14, 19, 21}}, FindCandidatesCase{"LeftEdge", 9, {3, 19, 26}},
                      FindCandidatesCase{"RightEdge", 16, {6, 22, 31}},
                      FindCandidatesCase{"Centre", 28, {11, 13, 18, 22, 34, 38, 43, 45}},
                      FindCandidatesCase{"ShortAfterLong", 1, {11, 18}}, FindCandidatesCase{"Zero", 0, {}},
                      FindCandidatesCase{"PastTheBoard", 65, {}}, FindCandidatesCase{"Negative", -1, {}}),
    [](const ::testing::TestParamInfo<FindCandidatesCase>& info) { return std::string(info.param.name); });

TEST(JumpTable, FollowsTheKnightRuleWithTheCountsOfTheGrid) {
  constexpr int kCounts[8][8] = {{2, 3, 4, 4, 4, 4, 3, 2}, {3, 4, 6, 6, 6, 6, 4, 3}, {4, 6, 8, 8, 8, 8, 6, 4},
                                 {4, 6, 8, 8, 8, 8, 6, 4}, {4, 6, 8, 8, 8, 8, 6, 4}, {4, 6, 8, 8, 8, 8, 6, 4},
                                 {3, 4, 6, 6, 6, 6, 4, 3}, {2, 3, 4, 4, 4, 4, 3, 2}};
  int total = 0;
  Game game;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    game.FindCandidates(cell);
    const std::multiset<int> row = FilledSlots(game.Candidates());
    EXPECT_EQ(static_cast<int>(row.size()), kCounts[RowOf(cell)][ColumnOf(cell)]) << "cell " << cell;
    EXPECT_EQ(std::set<int>(row.begin(), row.end()).size(), row.size()) << "cell " << cell << " names a cell twice";
    for (int target : row) {
      const int dr = std::abs(RowOf(target) - RowOf(cell));
      const int dc = std::abs(ColumnOf(target) - ColumnOf(cell));
      EXPECT_TRUE((dr == 1 && dc == 2) || (dr == 2 && dc == 1)) << cell << " -> " << target;
      EXPECT_EQ(FilledSlots([&] { Game g; g.FindCandidates(target); return g.Candidates(); }()).count(cell), 1u)
          << "jump " << cell << " -> " << target << " has no way back";
    }
    total += static_cast<int>(row.size());
  }
  EXPECT_EQ(total, 336);
}

TEST(GameState, HasItsLoadValuesBeforeAnyGame) {
  const Game game;
  for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(game.Candidates()[slot], 1) << "slot " << slot;
  EXPECT_EQ(game.Score(), -1);
  EXPECT_EQ(game.KnightCell(), 0);
  for (int cell = 1; cell <= kCellCount; ++cell) EXPECT_EQ(game.Visited()[cell], 0) << "cell " << cell;
}

}  // namespace
}  // namespace pellarin
