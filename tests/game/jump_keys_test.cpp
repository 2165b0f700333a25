// Tests of the jump keys: which cell each digit reaches, a whole game played by digits, what the announcements say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cell_description.h"
#include "jump_keys.h"
#include "knights_tour.h"
#include "recording_screen.h"

namespace pellarin {
namespace {

using testing::OfferedCells;
using testing::RecordingScreen;

// The cells the digits 1 … 8 reach now, kNoCell left out.
std::vector<std::int32_t> Reached(const Game& game) {
  std::vector<std::int32_t> cells;
  for (int number = 1; number <= kJumpKeyCount; ++number) {
    if (const std::int32_t cell = JumpTarget(game, number); cell != kNoCell) cells.push_back(cell);
  }
  return cells;
}

TEST(JumpKeys, NumberTheReachableCellsInCellOrderAndNothingElse) {
  Game game;
  game.FirstGame();
  EXPECT_EQ(Reached(game), (std::vector<std::int32_t>{11, 18}));
  EXPECT_EQ(JumpKeyOf(game, 11), 1);
  EXPECT_EQ(JumpKeyOf(game, 18), 2);
  for (const std::int32_t none : {1, 2, 64, 0, 65, -1}) EXPECT_EQ(JumpKeyOf(game, none), 0) << none;
  for (const int number : {3, 8, 9, 0, -1}) EXPECT_EQ(JumpTarget(game, number), kNoCell) << number;

  // From cell 18 the row names visited cell 1 too; the keys number only the five unvisited candidates.
  game.CellClick(JumpTarget(game, 2));
  EXPECT_EQ(Reached(game), (std::vector<std::int32_t>{3, 12, 28, 33, 35}));
}

TEST(JumpKeys, PlayAWholeTourAndTheShortestGameWithTheKeysAlone) {
  const std::vector<std::int32_t> tour = KnightsTourFromCorner();
  const std::vector<std::vector<std::int32_t>> games{{tour.begin() + 1, tour.end()},
                                                     {kShortestGame.begin(), kShortestGame.end()}};
  for (const std::vector<std::int32_t>& jumps : games) {
    RecordingScreen screen;
    screen.FirstGame();
    const Game& game = screen.game;
    for (const std::int32_t cell : jumps) {
      ASSERT_EQ(Reached(game), OfferedCells(screen)) << "the keys number what the board offers, before the jump onto " << cell;
      const int number = JumpKeyOf(game, cell);
      ASSERT_GE(number, 1) << "no key reaches " << cell;
      ASSERT_EQ(JumpTarget(game, number), cell);
      screen.CellClick(JumpTarget(game, number));
    }
    EXPECT_TRUE(game.IsOver());
    EXPECT_EQ(game.Score(), static_cast<std::int32_t>(jumps.size()));
    EXPECT_TRUE(Reached(game).empty());
  }
}

TEST(JumpKeys, EachCharacterMeansWhatTheTableSays) {
  struct Row {
    char key;
    KeyMeaning meaning;
    int number;
  };
  for (const Row& row : {Row{'1', KeyMeaning::kJump, 1}, Row{'5', KeyMeaning::kJump, 5},
                         Row{'8', KeyMeaning::kJump, 8}, Row{'9', KeyMeaning::kJump, 9},
                         Row{'0', KeyMeaning::kRepeat, 0}, Row{'a', KeyMeaning::kNone, 0},
                         Row{'/', KeyMeaning::kNone, 0}, Row{':', KeyMeaning::kNone, 0},
                         Row{' ', KeyMeaning::kNone, 0}}) {
    const KeyPress press = MeaningOf(row.key);
    EXPECT_EQ(press.meaning, row.meaning) << "'" << row.key << "'";
    EXPECT_EQ(press.number, row.number) << "'" << row.key << "'";
  }
}

TEST(JumpKeys, TheAnnouncementsNameEachCellWithItsKey) {
  Game game;
  game.FirstGame();
  EXPECT_EQ(TurnAnnouncement(game), "Score: 0. 1: Cell 11, row 2, column 3. 2: Cell 18, row 3, column 2.");
  EXPECT_EQ(NoJumpAnnouncement(game, 3), "No cell for key 3. Keys 1 to 2 jump.");
  game.CellClick(18);
  EXPECT_EQ(TurnAnnouncement(game),
            "Score: 1. 1: Cell 3, row 1, column 3. 2: Cell 12, row 2, column 4. 3: Cell 28, row 4, column 4. "
            "4: Cell 33, row 5, column 1. 5: Cell 35, row 5, column 3.");
  EXPECT_EQ(NoJumpAnnouncement(game, 9), "No cell for key 9. Keys 1 to 5 jump.");

  // One cell short of a whole tour, the last cell is the one reachable; the shortest game ends with none.
  const std::vector<std::int32_t> tour = KnightsTourFromCorner();
  Game last;
  last.FirstGame();
  for (std::size_t i = 1; i + 1 < tour.size(); ++i) last.CellClick(tour[i]);
  EXPECT_EQ(Reached(last), (std::vector<std::int32_t>{tour.back()}));
  EXPECT_EQ(NoJumpAnnouncement(last, 2), "No cell for key 2. Key 1 jumps.");
  Game one;
  one.FirstGame();
  for (const std::int32_t cell : kShortestGame) one.CellClick(cell);
  EXPECT_EQ(TurnAnnouncement(one), "Score: 7. No cell is reachable.");
  EXPECT_EQ(NoJumpAnnouncement(one, 1), "No cell for key 1. No cell is reachable.");
}

}  // namespace
}  // namespace pellarin
