// BoardGame on the real view: the first game as shown, the visited rule, routing of real clicks, a short game.
#include <gtest/gtest.h>

#include <QTest>

#include "colours.h"
#include "errors.h"
#include "fixtures.h"
#include "knights_tour.h"
#include "test_board.h"
#include "row_name.h"

namespace {

using pellarin::testing::TestClip;
using pellarin::testing::BoardWindow;

constexpr std::uint32_t kBrownRgb = pellarin::OpaquePixel(pellarin::kOverlayBrown);

// Cells count from 1, row by row, eight to a row of 40-pixel squares. Cell 18 gives 17 % 8 = 1 and
// 17 / 8 = 2, so its centre is (60, 100).
QPoint CentreOf(int cell) { return QPoint(40 * ((cell - 1) % 8) + 20, 40 * ((cell - 1) / 8) + 20); }

class Game : public testing::Test {
 protected:
  void SetUp() override {
    fixtures::WriteFile("pellarin.vid", TestClip());
    fixtures::WriteFile("graphics", fixtures::MakeStrip(66 * 40, 40));
    form = std::make_unique<BoardWindow>();
    form->LoadTilesAndStart();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  int TileOf(int cell) { return fixtures::TileShown(form->Board().Image(cell).Picture()); }
  forms::ImageView& View(int cell) { return form->Board().Image(cell); }
  QWindow* Window() { return form->windowHandle(); }
  void Click(int cell, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Window(), button, {}, CentreOf(cell));
  }

  fixtures::ScopedWorkDir dir;
  std::unique_ptr<BoardWindow> form;
};

TEST_F(Game, TheFirstGameShowsWhatTheRulesSay) {
  EXPECT_EQ(form->Game().Score(), 0);
  EXPECT_EQ(form->caption, "0");
  for (int cell = 1; cell <= 64; ++cell) {
    const bool reachable = cell == 11 || cell == 18;
    ASSERT_EQ(TileOf(cell), cell == 1 ? 2 : reachable ? 1 : 0) << "cell " << cell;
    ASSERT_EQ(View(cell).Enabled(), reachable) << "cell " << cell;
    ASSERT_EQ(View(cell).Cursor(), reachable ? forms::CursorShape::kHandPoint : forms::CursorShape::kDefault) << "cell " << cell;
  }
  forms::ClipView& overlay = form->Board().Overlay();
  EXPECT_TRUE(overlay.isVisible());
  EXPECT_EQ(overlay.geometry(), QRect(0, 0, 40, 40));
}

// What the player sees: the overlay over cell 1, its background in $336699, faces on the cells.
TEST_F(Game, TheOverlayCoversCellOneOnScreen) {
  const QImage shot = form->Board().BoardPanel().grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(1, 1), kBrownRgb) << "the clip's key colour must show as the overlay colour";
  EXPECT_EQ(shot.pixel(20, 20), fixtures::ClipColor(1)) << "frame 1 of the clip";
  EXPECT_TRUE(fixtures::Near(shot.pixel(CentreOf(11).x(), CentreOf(11).y()), fixtures::TileColor(1)));
  EXPECT_TRUE(fixtures::Near(shot.pixel(CentreOf(64).x(), CentreOf(64).y()), fixtures::TileColor(0)));
}

enum class Op { kDrawCovered, kDrawReachable, kMakeActive, kStopActive };
[[maybe_unused]] void PrintTo(Op op, std::ostream* out) {
  constexpr const char* kNames[] = {"DrawCovered", "DrawReachable", "EnableCell", "DisableCell"};
  *out << kNames[static_cast<int>(op)];
}

// Each operation gets its own form, so one that wrongly changed cell 1 could not be hidden by the
// next.
class VisitedCell : public Game, public testing::WithParamInterface<Op> {};

TEST_P(VisitedCell, IsLeftAlone) {
  // Cell 1 is visited: its picture piece, disabled, the arrow. The operation's changes are shown on the board.
  pellarin::Game game = form->Game();
  pellarin::TurnChanges turn;
  switch (GetParam()) {
    case Op::kDrawCovered: game.ShowFace(turn, 1, pellarin::kCoveredFace); break;
    case Op::kDrawReachable: game.ShowFace(turn, 1, pellarin::kReachableFace); break;
    case Op::kMakeActive: game.EnableCell(turn, 1); break;
    case Op::kStopActive: game.DisableCell(turn, 1); break;
  }
  form->ShowTurn(turn);
  EXPECT_EQ(TileOf(1), 2);
  EXPECT_FALSE(View(1).Enabled());
  EXPECT_EQ(View(1).Cursor(), forms::CursorShape::kDefault);
}

INSTANTIATE_TEST_SUITE_P(Ops, VisitedCell,
                         testing::Values(Op::kDrawCovered, Op::kDrawReachable, Op::kMakeActive, Op::kStopActive));

TEST_F(Game, StopActiveKeepsTheReachableFace) {
  pellarin::Game game = form->Game();
  pellarin::TurnChanges turn;
  game.DisableCell(turn, 11);
  form->ShowTurn(turn);
  EXPECT_EQ(TileOf(11), 1);
  EXPECT_FALSE(View(11).Enabled());
  EXPECT_EQ(View(11).Cursor(), forms::CursorShape::kDefault);
  form->Board().FetchTile(5);
  EXPECT_EQ(TileOf(11), 1) << "a later fetch reached the cell";
}

struct NoTurn {
  const char* name;
  std::function<void(QWindow*)> gesture;
};
PELLARIN_PRINTS_BY_NAME(NoTurn)

class NoTurnGesture : public Game, public testing::WithParamInterface<NoTurn> {};

TEST_P(NoTurnGesture, RunsNoHandler) {
  GetParam().gesture(Window());
  EXPECT_EQ(form->Game().Score(), 0);
  EXPECT_EQ(form->caption, "0");
  EXPECT_EQ(form->Game().KnightCell(), 1);
  EXPECT_TRUE(View(11).Enabled());
  EXPECT_TRUE(View(18).Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, NoTurnGesture,
    testing::Values(NoTurn{"press_11_release_18",
                           [](QWindow* w) {
                             // Both cells are reachable, so only the change of cell between press
                             // and release keeps this from being a turn.
                             QTest::mousePress(w, Qt::LeftButton, {}, CentreOf(11));
                             QTest::mouseMove(w, CentreOf(18));
                             QTest::mouseRelease(w, Qt::LeftButton, {}, CentreOf(18));
                           }},
                    NoTurn{"right_on_11", [](QWindow* w) { QTest::mouseClick(w, Qt::RightButton, {}, CentreOf(11)); }},
                    NoTurn{"middle_on_18",
                           [](QWindow* w) { QTest::mouseClick(w, Qt::MiddleButton, {}, CentreOf(18)); }},
                    NoTurn{"covered_cell", [](QWindow* w) { QTest::mouseClick(w, Qt::LeftButton, {}, CentreOf(28)); }},
                    NoTurn{"the_overlay", [](QWindow* w) { QTest::mouseClick(w, Qt::LeftButton, {}, CentreOf(1)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Game, AClickOnAReachableCellPlaysOneTurn) {
  Click(18);
  EXPECT_EQ(form->Game().Score(), 1);
  EXPECT_EQ(form->caption, "1");
  EXPECT_EQ(TileOf(18), 19);
  EXPECT_EQ(form->Board().Overlay().geometry(), QRect(40, 80, 40, 40));
  EXPECT_EQ(TileOf(11), 0);
  EXPECT_FALSE(View(11).Enabled());
  for (int cell : {33, 35, 28, 12, 3}) {
    EXPECT_EQ(TileOf(cell), 1) << cell;
    EXPECT_TRUE(View(cell).Enabled()) << cell;
  }
  EXPECT_EQ(TileOf(1), 2) << "visited cell 1 keeps its piece";
  EXPECT_FALSE(View(1).Enabled());
  Click(18);  // the overlay stands on 18 now
  EXPECT_EQ(form->Game().Score(), 1);
}

TEST_F(Game, AShortGameEndsAndPlayStartsAgain) {
  for (int cell : pellarin::kShortestGame) Click(cell);
  EXPECT_EQ(form->Game().Score(), 7);
  EXPECT_EQ(form->caption, "7");
  EXPECT_EQ(form->end_windows, 1);
  EXPECT_EQ(form->end_score, 7);
  EXPECT_FALSE(form->Board().Overlay().isVisible());
  EXPECT_EQ(TileOf(57), 58) << "the last piece shows once the overlay is gone";
  for (int cell = 1; cell <= 64; ++cell) ASSERT_FALSE(View(cell).Enabled()) << cell;
  form->NewGame();
  EXPECT_TRUE(form->Board().Overlay().isVisible());
  EXPECT_EQ(form->Board().Overlay().geometry(), QRect(0, 0, 40, 40));
  EXPECT_EQ(form->caption, "0");
  EXPECT_EQ(TileOf(57), 0);
  Click(11);
  EXPECT_EQ(form->Game().Score(), 1);
}

TEST(GameClip, AMissingClipAbandonsTheWindowsConstruction) {
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("graphics", fixtures::MakeStrip(66 * 40, 40));
  try {
    BoardWindow form;
    FAIL() << "built without its clip";
  } catch (const forms::Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot open AVI");
  }
}

}  // namespace
