// Tests of the page's words for a turn's steps: their layout, and the page's rule for a tile its strip does not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game_core.h"
#include "knights_tour.h"
#include "page_steps.h"

namespace pellarin::web {
namespace {

struct Word3 {
  std::int32_t kind, a, b;
  bool operator==(const Word3&) const = default;
  friend void PrintTo(const Word3& w, std::ostream* os) { *os << "{" << w.kind << ", " << w.a << ", " << w.b << "}"; }
};

std::vector<Word3> Read(const PageSteps& steps) {
  const std::int32_t* words = steps.Words();
  std::vector<Word3> read;
  for (std::int32_t i = 0; i < words[0]; ++i) {
    const std::int32_t* w = words + 1 + kStepWords * i;
    read.push_back({w[0], w[1], w[2]});
  }
  return read;
}

constexpr std::int32_t Code(StepKind kind) { return static_cast<std::int32_t>(kind); }

TEST(PageSteps, ACountThenThreeWordsForEachStepInTheTurnsOrder) {
  Game game;
  PageSteps steps;
  steps.SetTileCount(kStripTiles);
  steps.Take(game.FirstGame());
  steps.Take(game.CellClick(18));
  const std::vector<Word3> want{
      {Code(StepKind::kShowTile), 18, 0},  {Code(StepKind::kDisableCell), 18, 0}, {Code(StepKind::kShowTile), 11, 0},
      {Code(StepKind::kDisableCell), 11, 0}, {Code(StepKind::kMoveOverlay), 18, 0}, {Code(StepKind::kShowTile), 18, 19},
      {Code(StepKind::kShowTile), 33, 1},  {Code(StepKind::kEnableCell), 33, 0},  {Code(StepKind::kShowTile), 35, 1},
      {Code(StepKind::kEnableCell), 35, 0}, {Code(StepKind::kShowTile), 28, 1},  {Code(StepKind::kEnableCell), 28, 0},
      {Code(StepKind::kShowTile), 12, 1},  {Code(StepKind::kEnableCell), 12, 0}, {Code(StepKind::kShowTile), 3, 1},
      {Code(StepKind::kEnableCell), 3, 0}, {Code(StepKind::kScoreCaption), 1, 0}};
  EXPECT_EQ(Read(steps), want);
  EXPECT_EQ(steps.Count(), 17);

  // The end: the score in the first word of the caption and of the end-of-game window's filling.
  for (const std::int32_t cell : {33, 27, 42, 36, 51}) steps.Take(game.CellClick(cell));
  steps.Take(game.CellClick(57));
  const std::vector<Word3> read = Read(steps);
  ASSERT_GE(read.size(), 4u);
  const std::vector<Word3> tail(read.end() - 4, read.end());
  EXPECT_EQ(tail, (std::vector<Word3>{{Code(StepKind::kScoreCaption), 7, 0},
                                      {Code(StepKind::kHideOverlay), 0, 0},
                                      {Code(StepKind::kShowEndWindow), 0, 0},
                                      {Code(StepKind::kInitEndWindow), 7, 0}}));

  steps.Clear();
  EXPECT_EQ(steps.Count(), 0);
  EXPECT_TRUE(Read(steps).empty());
}

// A strip of 65 tiles lacks the piece of cell 64: its landing shows the tile fetched before, the covered face that
// CoverCandidates gave cell 64 just before.
TEST(PageSteps, ATileTheStripDoesNotHoldShowsTheTileFetchedBefore) {
  Game game;
  PageSteps steps;
  steps.SetTileCount(kStripTiles - 1);
  steps.Take(game.FirstGame());
  const std::vector<std::int32_t> tour = KnightsTourFromCorner();
  const auto at64 = std::find(tour.begin(), tour.end(), 64);
  ASSERT_NE(at64, tour.end());
  for (auto it = tour.begin() + 1; it != at64; ++it) steps.Take(game.CellClick(*it));
  const TurnChanges turn = game.CellClick(64);
  steps.Take(turn);
  const std::vector<Word3> read = Read(steps);
  ASSERT_EQ(static_cast<int>(read.size()), turn.size());
  int missing = 0;
  for (int i = 0; i < turn.size(); ++i) {
    if (turn[i].kind != StepKind::kShowTile) continue;
    if (turn[i].tile == 65) {
      ++missing;
      EXPECT_EQ(read[static_cast<std::size_t>(i)], (Word3{Code(StepKind::kShowTile), 64, 0}));
      EXPECT_EQ(read[static_cast<std::size_t>(i - 1)], (Word3{Code(StepKind::kMoveOverlay), 64, 0}));
    } else {
      // Every tile the strip holds is shown as the game asks.
      EXPECT_EQ(read[static_cast<std::size_t>(i)].b, turn[i].tile) << "step " << i;
    }
  }
  EXPECT_EQ(missing, 1);

  // With no tile at all, a cell shows none (-1).
  Game empty;
  PageSteps none;
  none.Take(empty.FirstGame());
  const std::vector<Word3> nothing = Read(none);
  ASSERT_FALSE(nothing.empty());
  for (const Word3& w : nothing) {
    if (w.kind == Code(StepKind::kShowTile)) {
      ASSERT_EQ(w.b, -1) << "cell " << w.a;
    }
  }
}

}  // namespace
}  // namespace pellarin::web
