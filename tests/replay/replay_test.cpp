// Tests of TextGame and the parsing of move lists.
#include <gtest/gtest.h>

#include <sstream>

#include "text_game.h"
#include "knights_tour.h"
#include "row_name.h"

namespace pellarin {
namespace {

// Checks ParseCells against a table of texts, then plays TextGame through refused jumps, one
// printed position and both endings. The game tests rely on Jump returning an empty string for an
// accepted jump and a reason for a refused one. Each test or case starts its own game, so none
// depends on another's moves.
struct ParseCase {
  const char* text;
  bool ok;
  std::vector<int> cells;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ParseCellsTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCellsTable, ReadsNumbersOrRefuses) {
  std::vector<int> cells;
  std::string error;
  EXPECT_EQ(ParseCells(GetParam().text, cells, error), GetParam().ok) << error;
  // Cells are compared only for accepted texts; for a refused one just the presence of an error
  // message is checked, not what `cells` holds.
  if (GetParam().ok) EXPECT_EQ(cells, GetParam().cells);
  else EXPECT_FALSE(error.empty());
}

// Parsing does not check the board's range: -4 and 70 are read as they stand, and refusing such
// cells is left to Jump. The last text is a number too large for a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Texts, ParseCellsTable,
                         ::testing::Values(ParseCase{"", true, {}}, ParseCase{"1 18 33", true, {1, 18, 33}},
                                           ParseCase{"1,18,\n33\r\n", true, {1, 18, 33}},
                                           ParseCase{"-4 70", true, {-4, 70}}, ParseCase{"18 x", false, {}},
                                           ParseCase{"18a", false, {}}, ParseCase{"99999999999", false, {}}));

struct RefusedCase {
  const char* name;
  std::vector<int> before;
  int cell;
  const char* reason;
};
PELLARIN_PRINTS_BY_NAME(RefusedCase)

class RefusedJumps : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedJumps, LeaveTheGameAsItWas) {
  TextGame game;
  for (int cell : GetParam().before) ASSERT_EQ(game.Jump(cell), "");
  const int score = game.Game().Score();
  const std::string reason = game.Jump(GetParam().cell);
  EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
  EXPECT_EQ(game.Game().Score(), score);
}

// Rows are eight cells, numbered from 1. From 18 (third row, second column), 11 is one row and one
// column away, so no knight's jump. Cell 1 is a proper jump away, but the game starts there, so it
// must be refused as visited.
INSTANTIATE_TEST_SUITE_P(
    Jumps, RefusedJumps,
    ::testing::Values(RefusedCase{"OffTheBoard", {}, 65, "not on the board"},
                      RefusedCase{"NotAKnightsJump", {18}, 11, "not a knight's jump"},
                      RefusedCase{"BackOntoAVisitedCell", {18}, 1, "visited already"},
                      RefusedCase{"AfterTheEnd", {kShortestGame.begin(), kShortestGame.end()}, 40, "game is over"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(TextGame, PrintsJumpNumbersReachableCellsAndTheScore) {
  TextGame game;
  ASSERT_EQ(game.Jump(18), "");
  std::ostringstream out;
  game.Print(out);
  // The start prints as 0 and the first jump as 1. The exact comparison also fixes the order of
  // the reachable cells; cell 1 is missing from them because it is visited.
  EXPECT_EQ(out.str(),
            " 0 .. ** .. .. .. .. ..\n"
            ".. .. .. ** .. .. .. ..\n"
            "..  1 .. .. .. .. .. ..\n"
            ".. .. .. ** .. .. .. ..\n"
            "** .. ** .. .. .. .. ..\n"
            ".. .. .. .. .. .. .. ..\n"
            ".. .. .. .. .. .. .. ..\n"
            ".. .. .. .. .. .. .. ..\n"
            "Score: 1\nPiece on cell: 18\nReachable: 33 35 28 12 3\n");
}

// The last line after a lost and a won game: the count of unvisited cells is the game core's.
TEST(TextGame, SaysHowTheGameEnded) {
  struct Case {
    const char* name;
    std::vector<int> jumps;
    const char* last_line;
  };
  const std::vector<std::int32_t> tour = KnightsTourFromCorner();
  const Case cases[] = {
      {"lost", {kShortestGame.begin(), kShortestGame.end()}, "Game over: no more moves, 56 cells left unvisited\n"},
      {"won", {tour.begin() + 1, tour.end()},
       "Game over: won, the whole picture is uncovered\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextGame game;
    for (int cell : c.jumps) ASSERT_EQ(game.Jump(cell), "");
    std::ostringstream out;
    game.Print(out);
    const std::string text = out.str();
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_EQ(last, c.last_line);
    EXPECT_EQ(game.Game().Unvisited() + game.Game().Score() + 1, kCellCount);
  }
}

}  // namespace
}  // namespace pellarin
