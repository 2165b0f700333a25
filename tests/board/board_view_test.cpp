// BoardView: where its widgets stand, the overlay's place and loop, the cell and overlay operations, clicks by number.
#include <ostream>
#include <gtest/gtest.h>

#include <QTest>

#include "board_view.h"
#include "errors.h"
#include "fixtures.h"
#include "test_board.h"

namespace {

using pellarin::BoardView;
using pellarin::testing::TestClip;

// Builds a BoardView on a bare parent widget inside a scratch directory and judges it from
// outside, by its widgets' geometry, state and pictures. The clip has to be written before the
// board is created, because the constructor opens it and throws when it cannot. Tests that paint a
// cell first write a strip, then call LoadTiles, FetchTile and ShowTileBuffer in that order. Two
// parameterised suites reuse the fixture for cell places and for numbers outside the board.
class View : public testing::Test {
 protected:
  View() {
    fixtures::WriteFile("pellarin.vid", TestClip());
    board = std::make_unique<BoardView>(&parent);
  }
  fixtures::ScopedWorkDir dir;
  QWidget parent;
  std::unique_ptr<BoardView> board;
};

struct Place {
  int cell, left, top;
};
[[maybe_unused]] void PrintTo(const Place& p, std::ostream* out) {
  *out << "cell_" << p.cell << "_at_" << p.left << "_" << p.top;
}

class ViewPlace : public View, public testing::WithParamInterface<Place> {};

TEST_P(ViewPlace, CellViewsTileThePanelAndTheOverlayMovesOntoThem) {
  const Place p = GetParam();
  forms::ImageView& view = board->Image(p.cell);
  EXPECT_EQ(view.geometry(), QRect(p.left, p.top, 40, 40));
  EXPECT_EQ(view.parentWidget(), &board->BoardPanel());
  EXPECT_EQ(view.objectName(), QStringLiteral("Image%1").arg(p.cell));
  board->MoveOverlay(p.cell);
  EXPECT_EQ(board->Overlay().geometry(), QRect(p.left, p.top, 40, 40));
}

INSTANTIATE_TEST_SUITE_P(Cells, ViewPlace,
                         testing::Values(Place{1, 0, 0}, Place{2, 40, 0}, Place{8, 280, 0}, Place{9, 0, 40},
                                         Place{28, 120, 120}, Place{57, 0, 280}, Place{64, 280, 280}));

TEST_F(View, NoTwoViewsOverlapAndTogetherTheyCoverThePanel) {
  QRegion covered;
  int area = 0;
  for (int k = 1; k <= 64; ++k) {
    covered += board->Image(k).geometry();
    area += 40 * 40;
  }
  EXPECT_EQ(covered, QRegion(0, 0, 320, 320));
  EXPECT_EQ(area, 320 * 320);
  EXPECT_EQ(board->BoardPanel().geometry(), QRect(0, 0, 320, 320));
  EXPECT_EQ(board->BoardPanel().parentWidget(), &parent);
}

TEST_F(View, TheOverlayStartsHiddenAtItsStoredPlaceAboveTheCells) {
  forms::ClipView& overlay = board->Overlay();
  EXPECT_EQ(overlay.geometry(), QRect(1, 8, 40, 40));
  EXPECT_TRUE(overlay.Active()) << "the clip plays from the board's creation on";
  EXPECT_FALSE(overlay.isVisibleTo(&parent));
  EXPECT_EQ(board->BoardPanel().children().last(), &overlay) << "the overlay must be the topmost child";
  for (int k = 1; k <= 64; ++k) {
    ASSERT_TRUE(board->Image(k).Enabled());
    ASSERT_EQ(board->Image(k).Cursor(), forms::CursorShape::kDefault);
    ASSERT_TRUE(board->Image(k).Picture().Empty());
  }
}

// The overlay plays frames 1 … 17 of "pellarin.vid" without end: frames after the 17th never show.
TEST(ViewClip, PlaysTheFirstSeventeenFramesInAnEndlessLoop) {
  fixtures::ScopedWorkDir dir;
  fixtures::WriteFile("pellarin.vid", TestClip(20));
  QWidget parent;
  BoardView board(&parent);
  forms::ClipView& overlay = board.Overlay();
  EXPECT_EQ(overlay.FrameCount(), 17);
  EXPECT_EQ(overlay.CurrentFrame(), 1);
  for (int round = 0; round < 3; ++round) {
    for (int frame = 1; frame <= 17; ++frame) {
      ASSERT_EQ(overlay.CurrentFrame(), frame) << "round " << round;
      overlay.AdvanceFrames(1);
    }
  }
  EXPECT_EQ(overlay.CurrentFrame(), 1) << "the loop goes on after the third round";
}

TEST_F(View, EnableAndDisableSetStateAndCursor) {
  board->DisableCell(5);
  EXPECT_FALSE(board->Image(5).Enabled());
  EXPECT_EQ(board->Image(5).Cursor(), forms::CursorShape::kDefault);
  board->EnableCell(5);
  EXPECT_TRUE(board->Image(5).Enabled());
  EXPECT_EQ(board->Image(5).Cursor(), forms::CursorShape::kHandPoint);
  EXPECT_EQ(board->Image(5).cursor().shape(), Qt::PointingHandCursor);
  board->DisableCell(5);
  EXPECT_EQ(board->Image(5).cursor().shape(), Qt::ArrowCursor);
}

// A number that names no cell changes no cell and does not move the overlay.
class ViewNoCell : public View, public testing::WithParamInterface<int> {};

TEST_P(ViewNoCell, ChangesNothing) {
  const int n = GetParam();
  fixtures::WriteFile("graphics", fixtures::MakeStrip(66 * 40, 40));
  board->LoadTiles();
  board->FetchTile(3);
  board->MoveOverlay(28);
  for (int k = 1; k <= 64; ++k) board->DisableCell(k);
  board->EnableCell(n);
  board->ShowFetchedTile(n);
  board->MoveOverlay(n);
  for (int k = 1; k <= 64; ++k) {
    ASSERT_FALSE(board->Image(k).Enabled()) << k;
    ASSERT_TRUE(board->Image(k).Picture().Empty()) << k;
  }
  board->EnableCell(10);
  board->DisableCell(n);
  EXPECT_TRUE(board->Image(10).Enabled());
  EXPECT_EQ(board->Overlay().geometry(), QRect(120, 120, 40, 40));
}

// 0 and 65 are the nearest numbers outside 1 to 64; for INT32_MIN, computing n - 1 before a range
// check would overflow.
INSTANTIATE_TEST_SUITE_P(Numbers, ViewNoCell, testing::Values(0, 65, -1, 1000, INT32_MIN));

TEST_F(View, ShowTileBufferGivesTheCellACopy) {
  fixtures::WriteFile("graphics", fixtures::MakeStrip(66 * 40, 40));
  board->LoadTiles();
  board->FetchTile(9);
  board->ShowFetchedTile(33);
  board->FetchTile(10);
  EXPECT_EQ(fixtures::TileShown(board->Image(33).Picture()), 9);
}

TEST_F(View, AClickOnViewKNamesK) {
  std::vector<int> clicked;
  board->SetOnCellClick([&clicked](int k) { clicked.push_back(k); });
  parent.resize(320, 320);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  // Each click goes to the window at the cell's middle, leaving Qt to find the widget there: cell
  // 28 gives 40 * 3 + 20 = 140 both ways.
  for (int k : {1, 8, 28, 57, 64})
    QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {}, QPoint(40 * ((k - 1) % 8) + 20, 40 * ((k - 1) / 8) + 20));
  EXPECT_EQ(clicked, (std::vector<int>{1, 8, 28, 57, 64}));
}

TEST(ViewClip, AClipThatCannotBeOpenedLeavesNoWidgetsBehind) {
  fixtures::ScopedWorkDir dir;  // no pellarin.vid
  QWidget parent;
  try {
    BoardView board(&parent);
    FAIL() << "built without its clip";
  } catch (const forms::Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot open AVI");
    EXPECT_STREQ(e.ClassName(), "Exception");
  }
  // The destructor of an object whose constructor threw does not run, so widgets created before
  // the failure have to be gone by other means.
  EXPECT_TRUE(parent.findChildren<QWidget*>().isEmpty());
}

}  // namespace
