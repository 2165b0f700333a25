// Tests of the controller: each kind of turn's steps in order, a new game, the order a turn's steps need, the end of a game, the visited-cell rule.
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
using testing::StepTexts;

// The cell numbers named in calls of one kind ("show", "enable", "disable", "move").
std::set<int> CellsIn(const RecordingScreen& screen, const std::string& verb) {
  std::set<int> cells;
  for (const std::string& call : screen.calls) {
    if (call.rfind(verb + " ", 0) == 0) cells.insert(std::stoi(call.substr(verb.size() + 1)));
  }
  return cells;
}

// Every new game's steps, written out: every cell covered and stopped in cell order, the overlay shown, cell 1
// covered and stopped once for each of the eight slots that name it, the landing on cell 1 (the overlay moved,
// then the piece), 18 and 11 offered in the order of cell 1's row, the caption.
Calls NewGameSteps() {
  Calls steps;
  for (int cell = 1; cell <= kCellCount; ++cell) {
    steps.push_back("show " + std::to_string(cell) + " 0");
    steps.push_back("disable " + std::to_string(cell));
  }
  steps.push_back("overlay on");
  for (int slot = 1; slot <= 8; ++slot) steps.insert(steps.end(), {"show 1 0", "disable 1"});
  steps.insert(steps.end(), {"move 1", "show 1 2", "show 18 1", "enable 18", "show 11 1", "enable 11", "caption 0"});
  return steps;
}

// One turn and all it changes, from the state that `before` leaves.
struct TurnCase {
  const char* name;
  bool first_game_before;   // the first game was played before the jumps
  std::vector<int> before;  // jumps played first
  enum Kind { kFirstGame, kJump, kPlay } kind;
  int cell;                 // kJump: the cell jumped onto
  Calls steps;
  GameSummary summary;
  friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class TurnTable : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnTable, GivesEveryStepInOrderAndTheGameAfterIt) {
  const TurnCase& c = GetParam();
  RecordingScreen screen;
  if (c.first_game_before) screen.FirstGame();
  for (int cell : c.before) screen.CellClick(cell);
  const Game before = screen.game;
  const TurnChanges turn = c.kind == TurnCase::kFirstGame ? screen.game.FirstGame()
                           : c.kind == TurnCase::kJump    ? screen.game.CellClick(c.cell)
                                                          : screen.game.NewGame();
  EXPECT_EQ(StepTexts(turn), c.steps);
  EXPECT_EQ(turn.summary, c.summary);
  EXPECT_EQ(turn.summary, screen.game.Summary());
  // The game is a value: a copy taken before the turn is still the game it was, and the same turn from it answers
  // the same and leaves the same game.
  Game again = before;
  EXPECT_NE(again, screen.game);
  const TurnChanges same = c.kind == TurnCase::kFirstGame ? again.FirstGame()
                           : c.kind == TurnCase::kJump    ? again.CellClick(c.cell)
                                                          : again.NewGame();
  EXPECT_EQ(StepTexts(same), c.steps);
  EXPECT_EQ(again, screen.game);
  // Shown on the modelled screen, the turn leaves what the rules say between two events.
  screen.Show(turn);
  ExpectInvariants(screen);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TurnTable,
    ::testing::Values(
        TurnCase{"FirstGame", false, {}, TurnCase::kFirstGame, 0, NewGameSteps(), {0, false, false, 63}},
        // The candidates of 18 name the visited cell 1, which is left alone.
        TurnCase{"JumpOntoEighteen",
                 true,
                 {},
                 TurnCase::kJump,
                 18,
                 {"show 18 0", "disable 18", "show 11 0", "disable 11", "move 18", "show 18 19", "show 33 1",
                  "enable 33", "show 35 1", "enable 35", "show 28 1", "enable 28", "show 12 1", "enable 12",
                  "show 3 1", "enable 3", "caption 1"},
                 {1, false, false, 62}},
        // The old candidates name the visited cell 1 and the new ones the visited cell 18: both are left alone.
        TurnCase{"JumpPastVisitedCandidates",
                 true,
                 {18},
                 TurnCase::kJump,
                 33,
                 {"show 33 0", "disable 33", "show 35 0", "disable 35", "show 28 0", "disable 28", "show 12 0",
                  "disable 12", "show 3 0", "disable 3", "move 33", "show 33 34", "show 50 1", "enable 50",
                  "show 43 1", "enable 43", "show 27 1", "enable 27", "caption 2"},
                 {2, false, false, 61}},
        // The seventh jump of the shortest game: both candidates of 57 are visited; the caption comes before the
        // end, then the overlay goes, the end-of-game window opens and is filled.
        TurnCase{"EndOfAGame",
                 true,
                 {18, 33, 27, 42, 36, 51},
                 TurnCase::kJump,
                 57,
                 {"show 57 0", "disable 57", "show 61 0", "disable 61", "show 45 0", "disable 45", "show 34 0",
                  "disable 34", "show 41 0", "disable 41", "move 57", "show 57 58", "caption 7", "overlay off",
                  "end window", "win init 7"},
                 {7, true, false, 56}},
        TurnCase{"PlayMidGame", true, {18, 33, 27}, TurnCase::kPlay, 0, NewGameSteps(), {0, false, false, 63}},
        // Play after the end: the same new game; the end-of-game window is not touched.
        TurnCase{"PlayAfterTheEnd",
                 true,
                 {kShortestGame.begin(), kShortestGame.end()},
                 TurnCase::kPlay,
                 0,
                 NewGameSteps(),
                 {0, false, false, 63}}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST(SetUpBoard, FromLoadPaintsAndStopsEveryCellThenLandsOnCellOne) {
  RecordingScreen screen;
  screen.FirstGame();
  const Game& game = screen.game;
  ExpectInvariants(screen);
  EXPECT_EQ(game.Score(), 0);
  EXPECT_EQ(game.KnightCell(), 1);
  // Every cell got a picture and lost the clicks it had at creation.
  for (int cell = 1; cell <= kCellCount; ++cell) {
    EXPECT_NE(screen.cells[static_cast<size_t>(cell)].tile, -1) << "cell " << cell << " was never painted";
  }
  EXPECT_EQ(CellsIn(screen, "disable").size(), static_cast<size_t>(kCellCount));
  EXPECT_EQ(screen.cells[1].tile, PieceTile(1));
  EXPECT_EQ(OfferedCells(screen), (std::vector<int>{11, 18}));
  EXPECT_EQ(screen.overlay_cell, 1);
  EXPECT_TRUE(screen.overlay_visible);
  EXPECT_EQ(screen.caption, "0");
  EXPECT_EQ(screen.Count("caption -1"), 0u) << "the label never shows -1";
  EXPECT_EQ(screen.end_window_opens, 0);
}

TEST(TakeTurn, FirstJumpOntoEighteenCoversElevenLandsAndOffersTheUnvisitedCandidates) {
  RecordingScreen screen;
  screen.FirstGame();
  screen.Forget();
  screen.CellClick(18);
  const Game& game = screen.game;

  ExpectInvariants(screen);
  EXPECT_EQ(game.Score(), 1);
  EXPECT_EQ(screen.caption, "1");
  EXPECT_EQ(game.KnightCell(), 18);
  EXPECT_EQ(game.Visited()[18], 1);
  // 11, the other old candidate, is covered again and takes no clicks.
  EXPECT_EQ(screen.cells[11].tile, kCoveredFace);
  EXPECT_FALSE(screen.cells[11].enabled);
  // 18 shows its piece under the overlay.
  EXPECT_EQ(screen.cells[18].tile, PieceTile(18));
  EXPECT_EQ(screen.overlay_cell, 18);
  // 18's candidates are 33, 35, 28, 12, 3 and 1: the visited cell 1 keeps its piece and its clicks stay off.
  EXPECT_EQ(OfferedCells(screen), (std::vector<int>{3, 12, 28, 33, 35}));
  EXPECT_EQ(screen.cells[1].tile, PieceTile(1));
  EXPECT_FALSE(screen.cells[1].enabled);
  // The turn touched only the old candidates, the clicked cell and the new candidates.
  const std::set<int> allowed{11, 18, 33, 35, 28, 12, 3, 1};
  for (const char* verb : {"show", "enable", "disable"}) {
    for (int cell : CellsIn(screen, verb)) EXPECT_TRUE(allowed.count(cell)) << verb << " " << cell;
  }
  EXPECT_FALSE(CellsIn(screen, "show").count(1)) << "the visited cell 1 was painted over";
}

TEST(TakeTurn, TheClickedCellStopsTakingClicksBeforeItIsMarkedVisited) {
  RecordingScreen screen;
  screen.FirstGame();
  screen.CellClick(11);
  screen.Forget();
  screen.CellClick(28);
  const size_t stopped = screen.IndexOf("disable 28");
  const size_t landed = screen.IndexOf("move 28");
  ASSERT_LT(stopped, screen.calls.size());
  ASSERT_LT(landed, screen.calls.size());
  EXPECT_LT(stopped, landed);
  EXPECT_FALSE(screen.cells[28].enabled);
}

TEST(EndIfStuck, SevenJumpGameEndsWithCaptionThenOverlayOffThenEndWindowThenWinInit) {
  RecordingScreen screen;
  screen.FirstGame();
  static_assert(kShortestGame.back() == 57);
  for (auto cell = kShortestGame.begin(); cell + 1 != kShortestGame.end(); ++cell) {
    screen.CellClick(*cell);
    ASSERT_FALSE(screen.game.IsOver()) << "over after jumping onto " << *cell;
    ASSERT_EQ(screen.end_window_opens, 0);
  }
  screen.Forget();
  screen.CellClick(57);

  ASSERT_GE(screen.calls.size(), 4u);
  const Calls tail(screen.calls.end() - 4, screen.calls.end());
  EXPECT_EQ(tail, (Calls{"caption 7", "overlay off", "end window", "win init 7"}));
  EXPECT_EQ(screen.game.Score(), 7);
  EXPECT_TRUE(screen.game.IsOver());
  // 57's candidates are 42 and 51, both visited: nothing was offered.
  EXPECT_EQ(screen.Count("enable 42") + screen.Count("enable 51"), 0u);
}

struct LeftAloneCase {
  const char* name;
  int cell;
  friend void PrintTo(const LeftAloneCase& c, std::ostream* os) { *os << c.name; }
};

class VisitedRule : public ::testing::TestWithParam<LeftAloneCase> {};

TEST_P(VisitedRule, DrawButtonMakeActiveAndStopActiveLeaveTheCellAlone) {
  Game game;
  game.FirstGame();
  game.CellClick(18);  // cells 1 and 18 are visited now
  const int cell = GetParam().cell;
  TurnChanges turn;
  game.ShowFace(turn, cell, kCoveredFace);
  game.ShowFace(turn, cell, kReachableFace);
  game.EnableCell(turn, cell);
  game.DisableCell(turn, cell);
  EXPECT_TRUE(turn.empty()) << testing::StepText(turn[0]);
  EXPECT_TRUE(game.LeavesAlone(cell));
}

INSTANTIATE_TEST_SUITE_P(Cells, VisitedRule,
                         ::testing::Values(LeftAloneCase{"VisitedStart", 1}, LeftAloneCase{"VisitedCurrent", 18},
                                           LeftAloneCase{"Zero", 0}, LeftAloneCase{"PastTheBoard", 65},
                                           LeftAloneCase{"Negative", -1}),
                         [](const ::testing::TestParamInfo<LeftAloneCase>& info) { return std::string(info.param.name); });

TEST(VisitedRule, AnUnvisitedCellIsPaintedAndSwitched) {
  RecordingScreen screen;
  screen.FirstGame();
  const testing::ModelCell& cell = screen.cells[40];
  const auto step = [&screen](auto operation) {
    TurnChanges turn;
    operation(turn);
    screen.Show(turn);
  };
  step([&screen](TurnChanges& turn) { screen.game.ShowFace(turn, 40, kReachableFace); });
  EXPECT_EQ(cell.tile, kReachableFace);
  step([&screen](TurnChanges& turn) { screen.game.EnableCell(turn, 40); });
  EXPECT_TRUE(cell.enabled && cell.hand);
  step([&screen](TurnChanges& turn) { screen.game.DisableCell(turn, 40); });
  EXPECT_FALSE(cell.enabled || cell.hand);
  EXPECT_EQ(cell.tile, kReachableFace) << "DisableCell must keep the reachable face";
  step([&screen](TurnChanges& turn) { screen.game.ShowFace(turn, 40, kCoveredFace); });
  EXPECT_EQ(cell.tile, kCoveredFace);
}

// A click on any cell plays its turn onto that cell.
TEST(CellClick, PlaysATurnOntoThatCell) {
  for (int k = 1; k <= kCellCount; ++k) {
    RecordingScreen screen;  // as loaded: no cell visited yet, so any cell may be landed on
    screen.CellClick(k);
    EXPECT_EQ(screen.game.KnightCell(), k) << "handler " << k;
    EXPECT_EQ(screen.game.Visited()[k], 1) << "handler " << k;
    EXPECT_EQ(screen.overlay_cell, k) << "handler " << k;
  }
}

}  // namespace
}  // namespace pellarin
