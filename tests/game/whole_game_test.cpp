// Whole games: the start state, tours, random play against the board invariants, the summaries, and Play.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "knights_tour.h"
#include "recording_screen.h"

namespace pellarin {
namespace {

using testing::ExpectInvariants;
using testing::ReachableCells;
using testing::RecordingScreen;
using testing::RowOfJumps;

TEST(WholeGame, StartStateShowsCellOneUncoveredAndElevenAndEighteenReachable) {
  RecordingScreen screen;
  screen.FirstGame();
  ExpectInvariants(screen);
  EXPECT_EQ(ReachableCells(screen.game), (std::vector<int>{11, 18}));
  EXPECT_EQ(screen.cells[1].tile, PieceTile(1));
  EXPECT_EQ(screen.caption, "0");
  EXPECT_TRUE(screen.overlay_visible);
}

TEST(WholeGame, ACompleteTourEndsWithScoreSixtyThree) {
  const std::vector<int> tour = KnightsTourFromCorner();
  ASSERT_EQ(tour.size(), 64u);
  ASSERT_EQ(std::set<int>(tour.begin(), tour.end()).size(), 64u);

  RecordingScreen screen;
  screen.FirstGame();
  for (size_t i = 1; i < tour.size(); ++i) {
    ASSERT_TRUE(screen.game.IsReachable(tour[i])) << "jump " << i << " onto " << tour[i];
    const TurnChanges turn = screen.game.CellClick(tour[i]);
    screen.Show(turn);
    ASSERT_EQ(screen.game.Score(), static_cast<int>(i));
    ASSERT_EQ(screen.end_window_opens, i + 1 == tour.size() ? 1 : 0);
    const bool last = i + 1 == tour.size();
    const GameSummary summary{static_cast<std::int32_t>(i), last, last, static_cast<std::int32_t>(63 - i)};
    ASSERT_EQ(turn.summary, summary) << "jump " << i << " onto " << tour[i];
  }
  ExpectInvariants(screen);
  EXPECT_EQ(screen.end_window_score, 63);
  EXPECT_EQ(screen.caption, "63");
  EXPECT_FALSE(screen.overlay_visible);
}

TEST(WholeGame, RandomGamesKeepTheInvariantsAndTouchOnlyTheCellsOfTheTurn) {
  const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed() + 20261218u;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  RecordingScreen screen;
  screen.FirstGame();
  const Game& game = screen.game;
  int games_ended = 0;
  for (int game_number = 0; game_number < 200; ++game_number) {
    while (!game.IsOver()) {
      const std::vector<int> options = ReachableCells(game);
      ASSERT_FALSE(options.empty());
      const int target = options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(random)];
      std::set<int> allowed(game.Candidates().begin(), game.Candidates().end());
      allowed.insert(target);
      for (int cell : RowOfJumps(target)) allowed.insert(cell);
      screen.Forget();
      screen.CellClick(target);
      for (const std::string& call : screen.calls) {
        const auto space = call.find(' ');
        const std::string verb = call.substr(0, space);
        if (verb == "show" || verb == "enable" || verb == "disable") {
          EXPECT_TRUE(allowed.count(std::stoi(call.substr(space + 1)))) << call << " in a turn onto " << target;
        }
      }
      ExpectInvariants(screen);
      if (::testing::Test::HasFailure()) return;
    }
    ++games_ended;
    EXPECT_GE(game.Score(), 7) << "no game ends in fewer than seven jumps";
    const GameSummary end = game.Summary();
    EXPECT_EQ(end.won, end.score == 63);
    EXPECT_EQ(end.unvisited, 63 - end.score);
    screen.NewGame();
    ExpectInvariants(screen);
  }
  EXPECT_EQ(games_ended, 200);
  EXPECT_EQ(screen.end_window_opens, 200);
}

TEST(NewGame, GivesTheStartStateMidGameAfterTheEndAndRepeatedly) {
  RecordingScreen fresh;
  fresh.FirstGame();

  RecordingScreen screen;
  screen.FirstGame();
  const Game& game = screen.game;
  for (int cell : {18, 33, 27}) screen.CellClick(cell);  // a game under way
  auto expect_start_state = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(game, fresh.game);
    EXPECT_EQ(game.Candidates(), fresh.game.Candidates());
    EXPECT_EQ(game.Score(), 0);
    EXPECT_EQ(game.KnightCell(), 1);
    EXPECT_EQ(game.Visited(), fresh.game.Visited());
    for (int cell = 1; cell <= kCellCount; ++cell) {
      EXPECT_EQ(screen.cells[static_cast<size_t>(cell)].tile, fresh.cells[static_cast<size_t>(cell)].tile) << cell;
      EXPECT_EQ(screen.cells[static_cast<size_t>(cell)].enabled, fresh.cells[static_cast<size_t>(cell)].enabled) << cell;
    }
    EXPECT_TRUE(screen.overlay_visible);
    EXPECT_EQ(screen.caption, "0");
    ExpectInvariants(screen);
  };

  screen.NewGame();
  expect_start_state("Play in mid-game");

  for (int cell : kShortestGame) screen.CellClick(cell);
  ASSERT_TRUE(game.IsOver());
  screen.Forget();
  screen.NewGame();
  expect_start_state("Play after the end");
  EXPECT_EQ(screen.Count("end window"), 0u) << "Play must not touch the end-of-game window";
  EXPECT_EQ(screen.Count("caption -1"), 0u);

  for (int i = 0; i < 3; ++i) screen.NewGame();
  expect_start_state("Play three times in a row");
}

}  // namespace
}  // namespace pellarin
