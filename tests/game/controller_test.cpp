// Tests of the controller's call sequences: a new game, one turn, the end of a game, the visited-cell rule.
#include <gtest/gtest.h>

#include "knights_tour.h"
#include "recording_screen.h"

namespace pellarin {
namespace {

using Calls = std::vector<std::string>;
using testing::RecordingScreen;

void Append(Calls& calls, std::initializer_list<std::string> more) { calls.insert(calls.end(), more); }
std::string Call(const char* what, int n) { return std::string(what) + " " + std::to_string(n); }

TEST(CoverAll, CoversEveryCellThenLandsOnCellOne) {
  RecordingScreen game;
  game.CoverAll();

  Calls expected;
  for (int cell = 1; cell <= 64; ++cell) Append(expected, {"fetch 0", Call("show", cell), Call("disable", cell)});
  expected.push_back("overlay on");
  // Moves still holds its load value, 1 in all eight slots: Cover re-covers cell 1 eight times.
  for (int slot = 1; slot <= 8; ++slot) Append(expected, {"fetch 0", "show 1", "disable 1"});
  Append(expected, {"fetch 2", "move 1", "show 1"});  // the landing: piece tile of cell 1
  Append(expected, {"fetch 1", "show 18", "enable 18", "fetch 1", "show 11", "enable 11"});
  expected.push_back("caption 0");
  EXPECT_EQ(game.calls, expected);
  EXPECT_EQ(game.Score(), 0);
  EXPECT_EQ(game.CurrentCell(), 1);
}

TEST(Check, FirstJumpOntoEighteenCoversThenLandsThenOffersTheUnvisitedCandidates) {
  RecordingScreen game;
  game.CoverAll();
  game.Forget();
  game.Image18Click();

  const Calls expected = {
      // Cover: the old candidates 18 and 11, the clicked cell among them, lose their clicks first.
      "fetch 0", "show 18", "disable 18", "fetch 0", "show 11", "disable 11",
      // MoveB: the landing.
      "fetch 19", "move 18", "show 18",
      // ChooseMove over 33, 35, 28, 12, 3, 1: cell 1 is visited and left alone.
      "fetch 1", "show 33", "enable 33", "fetch 1", "show 35", "enable 35", "fetch 1", "show 28", "enable 28",
      "fetch 1", "show 12", "enable 12", "fetch 1", "show 3", "enable 3",
      "caption 1"};
  EXPECT_EQ(game.calls, expected);
  EXPECT_EQ(game.Score(), 1);
  EXPECT_EQ(game.CurrentCell(), 18);
  EXPECT_EQ(game.Visited()[18], 1);
}

TEST(Check, TheClickedCellStopsTakingClicksBeforeItIsMarkedVisited) {
  RecordingScreen game;
  game.CoverAll();
  game.Image11Click();
  game.Forget();
  game.Image28Click();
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
  game.Image57Click();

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
  game.Image18Click();  // cells 1 and 18 are visited now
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
  game.Forget();
  game.DrawButton(40, kReachableFace);
  game.MakeActive(40);
  game.StopActive(40);
  EXPECT_EQ(game.calls, (Calls{"fetch 1", "show 40", "enable 40", "disable 40"}));
  EXPECT_EQ(game.cells[40].tile, kReachableFace) << "StopActive must keep the reachable face";
}

// The board view runs a cell's click through GameCore::CellHandler: each entry must be the handler
// of its own cell.
TEST(CellHandler, EachCellsHandlerPlaysATurnOntoThatCell) {
  for (int k = 1; k <= kCellCount; ++k) {
    RecordingScreen game;  // as loaded: no cell visited yet, so any cell may be landed on
    (game.*GameCore::CellHandler(k))();
    EXPECT_EQ(game.CurrentCell(), k) << "handler " << k;
    EXPECT_EQ(game.Visited()[k], 1) << "handler " << k;
    EXPECT_EQ(game.overlay_cell, k) << "handler " << k;
  }
}

}  // namespace
}  // namespace pellarin
