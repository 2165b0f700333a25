// Tests of the controller: a new game, one turn, the order its steps need, the end of a game, the visited-cell rule.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "knights_tour.h"
#include "recording_screen.h"

namespace pellarin {
namespace {

using Calls = std::vector<std::string>;
using testing::ExpectInvariants;
using testing::OfferedCells;
using testing::RecordingScreen;

// The cell numbers named in calls of one kind ("show", "enable", "disable", "move").
std::set<int> CellsIn(const RecordingScreen& game, const std::string& verb) {
  std::set<int> cells;
  for (const std::string& call : game.calls) {
    if (call.rfind(verb + " ", 0) == 0) cells.insert(std::stoi(call.substr(verb.size() + 1)));
  }
  return cells;
}

TEST(CoverAll, FromLoadPaintsAndStopsEveryCellThenLandsOnCellOne) {
  RecordingScreen game;
  game.CoverAll();
  ExpectInvariants(game);
  EXPECT_EQ(game.Score(), 0);
  EXPECT_EQ(game.CurrentCell(), 1);
  // Every cell got a picture and lost the clicks it had at creation.
  for (int cell = 1; cell <= kCellCount; ++cell) {
    EXPECT_NE(game.cells[static_cast<size_t>(cell)].tile, -1) << "cell " << cell << " was never painted";
  }
  EXPECT_EQ(CellsIn(game, "disable").size(), static_cast<size_t>(kCellCount));
  EXPECT_EQ(game.cells[1].tile, PieceTile(1));
  EXPECT_EQ(OfferedCells(game), (std::vector<int>{11, 18}));
  EXPECT_EQ(game.overlay_cell, 1);
  EXPECT_TRUE(game.overlay_visible);
  EXPECT_EQ(game.caption, "0");
  EXPECT_EQ(game.Count("caption -1"), 0u) << "the label never shows -1";
  EXPECT_EQ(game.end_window_opens, 0);
}

TEST(Check, FirstJumpOntoEighteenCoversElevenLandsAndOffersTheUnvisitedCandidates) {
  RecordingScreen game;
  game.CoverAll();
  game.Forget();
  game.CellClick(18);

  ExpectInvariants(game);
  EXPECT_EQ(game.Score(), 1);
  EXPECT_EQ(game.caption, "1");
  EXPECT_EQ(game.CurrentCell(), 18);
  EXPECT_EQ(game.Visited()[18], 1);
  // 11, the other old candidate, is covered again and takes no clicks.
  EXPECT_EQ(game.cells[11].tile, kCoveredFace);
  EXPECT_FALSE(game.cells[11].enabled);
  // 18 shows its piece under the overlay.
  EXPECT_EQ(game.cells[18].tile, PieceTile(18));
  EXPECT_EQ(game.overlay_cell, 18);
  // 18's candidates are 33, 35, 28, 12, 3 and 1: the visited cell 1 keeps its piece and its clicks stay off.
  EXPECT_EQ(OfferedCells(game), (std::vector<int>{3, 12, 28, 33, 35}));
  EXPECT_EQ(game.cells[1].tile, PieceTile(1));
  EXPECT_FALSE(game.cells[1].enabled);
  // The turn touched only the old candidates, the clicked cell and the new candidates.
  const std::set<int> allowed{11, 18, 33, 35, 28, 12, 3, 1};
  for (const char* verb : {"show", "enable", "disable"}) {
    for (int cell : CellsIn(game, verb)) EXPECT_TRUE(allowed.count(cell)) << verb << " " << cell;
  }
  EXPECT_FALSE(CellsIn(game, "show").count(1)) << "the visited cell 1 was painted over";
}

TEST(Check, TheClickedCellStopsTakingClicksBeforeItIsMarkedVisited) {
  RecordingScreen game;
  game.CoverAll();
  game.CellClick(11);
  game.Forget();
  game.CellClick(28);
  const size_t stopped = game.IndexOf("disable 28");
  const size_t landed = game.IndexOf("fetch 29");
  ASSERT_LT(stopped, game.calls.size());
  ASSERT_LT(landed, game.calls.size());
  EXPECT_LT(stopped, landed);
  EXPECT_FALSE(game.cells[28].enabled);
}

TEST(HaveWon, SevenJumpGameEndsWithCaptionThenOverlayOffThenEndWindowThenWinInit) {
  RecordingScreen game;
  game.CoverAll();
  static_assert(kShortestGame.back() == 57);
  for (auto cell = kShortestGame.begin(); cell + 1 != kShortestGame.end(); ++cell) {
    game.CellClick(*cell);
    ASSERT_FALSE(game.IsOver()) << "over after jumping onto " << *cell;
    ASSERT_EQ(game.end_window_opens, 0);
  }
  game.Forget();
  game.CellClick(57);

  ASSERT_GE(game.calls.size(), 4u);
  const Calls tail(game.calls.end() - 4, game.calls.end());
  EXPECT_EQ(tail, (Calls{"caption 7", "overlay off", "end window", "win init 7"}));
  EXPECT_EQ(game.Score(), 7);
  EXPECT_TRUE(game.IsOver());
  // 57's candidates are 42 and 51, both visited: nothing was offered.
  EXPECT_EQ(game.Count("enable 42") + game.Count("enable 51"), 0u);
}

struct LeftAloneCase {
  const char* name;
  int cell;
  friend void PrintTo(const LeftAloneCase& c, std::ostream* os) { *os << c.name; }
};

class VisitedRule : public ::testing::TestWithParam<LeftAloneCase> {};

TEST_P(VisitedRule, DrawButtonMakeActiveAndStopActiveLeaveTheCellAlone) {
  RecordingScreen game;
  game.CoverAll();
  game.CellClick(18);  // cells 1 and 18 are visited now
  game.Forget();
  const int cell = GetParam().cell;
  game.DrawButton(cell, kCoveredFace);
  game.DrawButton(cell, kReachableFace);
  game.MakeActive(cell);
  game.StopActive(cell);
  EXPECT_TRUE(game.calls.empty()) << game.calls.front();
  EXPECT_TRUE(game.LeavesAlone(cell));
}

INSTANTIATE_TEST_SUITE_P(Cells, VisitedRule,
                         ::testing::Values(LeftAloneCase{"VisitedStart", 1}, LeftAloneCase{"VisitedCurrent", 18},
                                           LeftAloneCase{"Zero", 0}, LeftAloneCase{"PastTheBoard", 65},
                                           LeftAloneCase{"Negative", -1}),
                         [](const ::testing::TestParamInfo<LeftAloneCase>& info) { return std::string(info.param.name); });

TEST(VisitedRule, AnUnvisitedCellIsPaintedAndSwitched) {
  RecordingScreen game;
  game.CoverAll();
  const testing::ModelCell& cell = game.cells[40];
  game.DrawButton(40, kReachableFace);
  EXPECT_EQ(cell.tile, kReachableFace);
  game.MakeActive(40);
  EXPECT_TRUE(cell.enabled && cell.hand);
  game.StopActive(40);
  EXPECT_FALSE(cell.enabled || cell.hand);
  EXPECT_EQ(cell.tile, kReachableFace) << "StopActive must keep the reachable face";
  game.DrawButton(40, kCoveredFace);
  EXPECT_EQ(cell.tile, kCoveredFace);
}

// A click on any cell plays its turn onto that cell.
TEST(CellClick, PlaysATurnOntoThatCell) {
  for (int k = 1; k <= kCellCount; ++k) {
    RecordingScreen game;  // as loaded: no cell visited yet, so any cell may be landed on
    game.CellClick(k);
    EXPECT_EQ(game.CurrentCell(), k) << "handler " << k;
    EXPECT_EQ(game.Visited()[k], 1) << "handler " << k;
    EXPECT_EQ(game.overlay_cell, k) << "handler " << k;
  }
}

}  // namespace
}  // namespace pellarin
