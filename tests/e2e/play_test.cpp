// End to end: the real program's first game, jumps by mouse, clicks that are no moves, and Play.
#include <QImage>

#include "game_fixture.h"
#include "row_name.h"
#include "window_layouts.h"

namespace e2e {
namespace {

using PlayTest = GameFixture;

TEST_F(PlayTest, StartsWithTheFirstGameInACentredFixedWindow) {
  StartGame();
  const std::string main = MainWindow();
  ASSERT_FALSE(main.empty());
  ExpectBoard(BoardModel{});

  const auto g = session_->Geometry(main);
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->width, 492);
  EXPECT_EQ(g->height, 387);
  // Centred frame and all: the client area sits in the middle across, a title bar's height low at most.
  EXPECT_NEAR(g->x + g->width / 2, 1024 / 2, 8);
  EXPECT_NEAR(g->y + g->height / 2, 768 / 2, 30);

  // The window cannot be resized: minimum and maximum size are both its size.
  const Output hints = e2e::Run({"xprop", "-id", main, "WM_NORMAL_HINTS"}, session_->ClientEnv());
  EXPECT_NE(hints.out.find("minimum size: 492 by 387"), std::string::npos) << hints.out;
  EXPECT_NE(hints.out.find("maximum size: 492 by 387"), std::string::npos) << hints.out;

  // The title bar carries the program's icon, 36 × 36.
  const Output icon = e2e::Run({"xprop", "-id", main, "_NET_WM_ICON"}, session_->ClientEnv());
  EXPECT_NE(icon.out.find("Icon (36 x 36)"), std::string::npos) << icon.out.substr(0, 200);

  // Only the main window is shown.
  EXPECT_TRUE(session_->Windows("^Pellarin - ").empty());
  EXPECT_TRUE(session_->Windows("^About$").empty());
}

TEST_F(PlayTest, JumpsByMouseUncoverTheBoard) {
  StartGame();
  ASSERT_FALSE(MainWindow().empty());
  BoardModel model;
  ExpectBoard(model);
  for (const int cell : {18, 33, 50, 60, 43}) {
    ClickCell(cell);
    model.path.push_back(cell);
    ExpectBoard(model);
    if (HasFailure()) return;
  }
}

// Mouse actions on the board that must not move the piece.
struct NoMove {
  const char* name;
  void (*act)(GameFixture&, XSession&, const std::string& main);
};
PELLARIN_PRINTS_BY_NAME(NoMove)

class NoMoveTest : public GameFixture, public ::testing::WithParamInterface<NoMove> {};

TEST_P(NoMoveTest, LeavesTheStartState) {
  StartGame();
  const std::string main = MainWindow();
  ASSERT_FALSE(main.empty());
  ExpectBoard(BoardModel{});
  GetParam().act(*this, *session_, main);
  // Then a real move, so that a late effect of the action cannot hide: cell 11 must be the only change.
  session_->Click(main, CellCentre(11).x, CellCentre(11).y);
  ExpectBoard(BoardModel{{1, 11}});
}

INSTANTIATE_TEST_SUITE_P(
    Board, NoMoveTest,
    ::testing::Values(
        NoMove{"CoveredCell",
               [](GameFixture&, XSession& s, const std::string& w) { s.Click(w, CellCentre(2).x, CellCentre(2).y); }},
        NoMove{"FarCoveredCell",
               [](GameFixture&, XSession& s, const std::string& w) { s.Click(w, CellCentre(64).x, CellCentre(64).y); }},
        NoMove{"TheOverlay",
               [](GameFixture&, XSession& s, const std::string& w) { s.Click(w, CellCentre(1).x, CellCentre(1).y); }},
        NoMove{"RightButtonOnReachable",
               [](GameFixture&, XSession& s,
                  const std::string& w) { s.Click(w, CellCentre(18).x, CellCentre(18).y, 3); }},
        NoMove{"MiddleButtonOnReachable",
               [](GameFixture&, XSession& s,
                  const std::string& w) { s.Click(w, CellCentre(18).x, CellCentre(18).y, 2); }},
        NoMove{"PressOnOneReleaseOnOther",
               [](GameFixture&, XSession& s, const std::string& w) {
                 s.Press(w, CellCentre(18).x, CellCentre(18).y);
                 s.MoveAndRelease(w, CellCentre(11).x, CellCentre(11).y);
               }},
        NoMove{"PressOnReachableReleaseOutsideBoard",
               [](GameFixture&, XSession& s, const std::string& w) {
                 s.Press(w, CellCentre(18).x, CellCentre(18).y);
                 s.MoveAndRelease(w, 10, 10);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// Ways of asking for a new game in the middle of one.
class NewGameTest : public GameFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(NewGameTest, GivesTheStartStateAgain) {
  StartGame();
  const std::string main = MainWindow();
  ASSERT_FALSE(main.empty());
  BoardModel model;
  ExpectBoard(model);
  for (const int cell : {18, 35, 52}) {
    ClickCell(cell);
    model.path.push_back(cell);
  }
  ExpectBoard(model);
  const std::string how = GetParam();
  if (how == "click") {
    ClickAt(kPlayButton);
  } else {
    // The key the Play button's caption marks, bare or with Alt.
    const std::string keys = (how == "alt" ? "alt+" : "") + KeyOf("NewGameButton");
    ASSERT_TRUE(session_->Key(main, keys)) << "the window never became active for the keys";
  }
  ExpectBoard(BoardModel{});
  // The new game plays on as the first one did.
  ClickCell(18);
  ExpectBoard(BoardModel{{1, 18}});
}

INSTANTIATE_TEST_SUITE_P(Play, NewGameTest, ::testing::Values("click", "alt", "bare"), [](const auto& info) {
  const std::string how = info.param;
  return how == "click" ? std::string("Click") : how == "bare" ? std::string("Key") : std::string("AltKey");
});

}  // namespace
}  // namespace e2e
