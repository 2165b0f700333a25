// The program right after start-up: one window shown, the first game on the board, the focus on Help, exit code 0.
#include <QApplication>
#include <QIcon>
#include <QTest>

#include "image_list.h"
#include "program_fixture.h"
#include "end_window.h"
#include "help_window.h"
#include "about_window.h"
#include "knights_tour.h"
#include "row_name.h"
#include "table_controls.h"

namespace pellarin::testing {
namespace {

using StartStateTest = ProgramTest;

// The picture tile `index` of the loaded tile set, as a cell would show it.
forms::TBitmap TileOf(int index) {
  forms::TBitmap tile(40, 40);
  Form1->ImageList1().Draw(tile, 0, 0, index);
  return tile;
}

TEST_F(StartStateTest, OnlyTheMainWindowIsShownWithTheFirstGame) {
  ProvideData();
  const int code = RunProgram([] {
    ASSERT_NE(Form1, nullptr);
    ASSERT_NE(Win, nullptr);
    ASSERT_NE(Help, nullptr);
    ASSERT_NE(AboutBox, nullptr);
    EXPECT_EQ(forms::Application->MainForm(), Form1);
    EXPECT_EQ(VisibleWindows(), std::vector<QWidget*>{Form1});
    EXPECT_EQ(Form1->Caption(), "Pellarin");
    EXPECT_EQ(forms::Application->Title(), "Pellarin");

    EXPECT_EQ(Form1->Game().Score(), 0);
    EXPECT_EQ(Form1->Label1->Caption(), "0");
    EXPECT_EQ(Form1->ImageList1().Count(), 66);
    EXPECT_TRUE(Form1->Animate1.isVisible());
    EXPECT_EQ(Form1->Animate1.pos(), QPoint(0, 0));
    for (int k = 1; k <= 64; ++k) {
      SCOPED_TRACE("cell " + std::to_string(k));
      forms::TImage& cell = Form1->Board().Image(k);
      const bool reachable = k == 11 || k == 18;
      const int tile = k == 1 ? 2 : reachable ? 1 : 0;
      EXPECT_TRUE(cell.Picture() == TileOf(tile));
      EXPECT_EQ(cell.isEnabled(), reachable);
      EXPECT_EQ(cell.Cursor(), reachable ? forms::crHandPoint : forms::crDefault);
    }
  });
  EXPECT_EQ(code, 0);
}

TEST_F(StartStateTest, FocusStartsOnHelpAndTabGoesHelpClosePlay) {
  ProvideData();
  const int code = RunProgram([] {
    ASSERT_TRUE(WaitActive(Form1));
    EXPECT_EQ(QApplication::focusWidget(), FindControl<forms::TBitBtn>(*Form1, "BitBtn1"));
    const std::vector<QWidget*> expected{FindControl<forms::TBitBtn>(*Form1, "BitBtn2"), FindControl<forms::TBitBtn>(*Form1, "BitBtn3"), FindControl<forms::TBitBtn>(*Form1, "BitBtn1"), FindControl<forms::TBitBtn>(*Form1, "BitBtn2")};
    for (QWidget* next : expected) {
      QTest::keyClick(Form1->windowHandle(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // The board and the labels never take the focus.
    EXPECT_EQ(Form1->Panel1.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Form1->Board().Image(11).focusPolicy(), Qt::NoFocus);
  });
  EXPECT_EQ(code, 0);
}

TEST_F(StartStateTest, ApplicationAndWindowCarryTheProgramIcon) {
  ProvideData();
  const int code = RunProgram([] {
    for (const QIcon& icon : {QApplication::windowIcon(), Form1->windowIcon()}) {
      ASSERT_FALSE(icon.isNull());
      EXPECT_TRUE(icon.availableSizes().contains(QSize(36, 36)));
      EXPECT_FALSE(icon.pixmap(36, 36).isNull());
    }
  });
  EXPECT_EQ(code, 0);
}

// Closing the main window ends the program with 0, whichever other windows are open.
struct OpenWindows {
  const char* name;
  bool help, about, end;
};
PELLARIN_PRINTS_BY_NAME(OpenWindows)

class CloseWithWindowsTest : public ProgramTest, public ::testing::WithParamInterface<OpenWindows> {};

TEST_P(CloseWithWindowsTest, ExitCodeIsZero) {
  ProvideData();
  const OpenWindows open = GetParam();
  bool closed_here = false;
  const int code = RunProgram([&] {
    if (open.help) Click(FindControl<forms::TBitBtn>(*Form1, "BitBtn1"));
    if (open.about) Click(FindControl<forms::TImage>(*Form1, "Image65"));
    if (open.end) {
      for (int cell : kShortestGame) ClickCell(cell);
    }
    EXPECT_EQ(Help->isVisible(), open.help);
    EXPECT_EQ(AboutBox->isVisible(), open.about);
    EXPECT_EQ(Win->isVisible(), open.end);
    // The close box goes the same way as the Close button.
    Form1->close();
    closed_here = forms::Application->Terminated();
  });
  EXPECT_TRUE(closed_here) << "closing the main window did not end the event loop";
  EXPECT_EQ(code, 0);
}

INSTANTIATE_TEST_SUITE_P(Main, CloseWithWindowsTest,
                         ::testing::Values(OpenWindows{"Alone", false, false, false},
                                           OpenWindows{"HelpOpen", true, false, false},
                                           OpenWindows{"AboutOpen", false, true, false},
                                           OpenWindows{"EndOfGameOpen", false, false, true},
                                           OpenWindows{"AllOpen", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellarin::testing
