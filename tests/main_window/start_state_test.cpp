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
forms::Bitmap TileOf(int index) {
  forms::Bitmap tile(40, 40);
  main_window->TileImages().Draw(tile, 0, 0, index);
  return tile;
}

TEST_F(StartStateTest, OnlyTheMainWindowIsShownWithTheFirstGame) {
  ProvideData();
  const int code = RunProgram([] {
    ASSERT_NE(main_window, nullptr);
    ASSERT_NE(end_window, nullptr);
    ASSERT_NE(help_window, nullptr);
    ASSERT_NE(about_window, nullptr);
    EXPECT_EQ(forms::Application->MainForm(), main_window);
    EXPECT_EQ(VisibleWindows(), std::vector<QWidget*>{main_window});
    EXPECT_EQ(main_window->Caption(), "Pellarin");
    EXPECT_EQ(forms::Application->Title(), "Pellarin");

    EXPECT_EQ(main_window->Game().Score(), 0);
    EXPECT_EQ(main_window->ScoreLabel->Caption(), "0");
    EXPECT_EQ(main_window->TileImages().Count(), 66);
    EXPECT_TRUE(main_window->Overlay.isVisible());
    EXPECT_EQ(main_window->Overlay.pos(), QPoint(0, 0));
    for (int k = 1; k <= 64; ++k) {
      SCOPED_TRACE("cell " + std::to_string(k));
      forms::ImageView& cell = main_window->Board().Image(k);
      const bool reachable = k == 11 || k == 18;
      const int tile = k == 1 ? 2 : reachable ? 1 : 0;
      EXPECT_TRUE(cell.Picture() == TileOf(tile));
      EXPECT_EQ(cell.isEnabled(), reachable);
      EXPECT_EQ(cell.Cursor(), reachable ? forms::CursorShape::kHandPoint : forms::CursorShape::kDefault);
    }
  });
  EXPECT_EQ(code, 0);
}

TEST_F(StartStateTest, FocusStartsOnHelpAndTabGoesHelpClosePlay) {
  ProvideData();
  const int code = RunProgram([] {
    ASSERT_TRUE(WaitActive(main_window));
    EXPECT_EQ(QApplication::focusWidget(), FindControl<forms::GlyphButton>(*main_window, "HelpButton"));
    const std::vector<QWidget*> expected{FindControl<forms::GlyphButton>(*main_window, "CloseButton"), FindControl<forms::GlyphButton>(*main_window, "NewGameButton"), FindControl<forms::GlyphButton>(*main_window, "HelpButton"), FindControl<forms::GlyphButton>(*main_window, "CloseButton")};
    for (QWidget* next : expected) {
      QTest::keyClick(main_window->windowHandle(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // The board and the labels never take the focus.
    EXPECT_EQ(main_window->BoardPanel.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(main_window->Board().Image(11).focusPolicy(), Qt::NoFocus);
  });
  EXPECT_EQ(code, 0);
}

TEST_F(StartStateTest, ApplicationAndWindowCarryTheProgramIcon) {
  ProvideData();
  const int code = RunProgram([] {
    for (const QIcon& icon : {QApplication::windowIcon(), main_window->windowIcon()}) {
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
    if (open.help) Click(FindControl<forms::GlyphButton>(*main_window, "HelpButton"));
    if (open.about) Click(FindControl<forms::ImageView>(*main_window, "AboutPicture"));
    if (open.end) {
      for (int cell : kShortestGame) ClickCell(cell);
    }
    EXPECT_EQ(help_window->isVisible(), open.help);
    EXPECT_EQ(about_window->isVisible(), open.about);
    EXPECT_EQ(end_window->isVisible(), open.end);
    // The close box goes the same way as the Close button.
    main_window->close();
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
