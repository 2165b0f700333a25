// The main window's layout read back from its widgets: places and sizes, fonts and colours, stacking, frame, title wrap.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>
#include <algorithm>

#include "caption_fit.h"
#include "colours.h"
#include "program_fixture.h"
#include "qt_text.h"
#include "knights_tour.h"
#include "window_layouts.h"
#include "table_controls.h"

namespace pellarin::testing {
namespace {

using LayoutTest = ProgramTest;

namespace ui = pellarin::ui;

using pellarin::test_support::Q;

// The widget of a row of the main window's table.
QWidget* ControlOf(const ui::Control& row) { return main_window->findChild<QWidget*>(Q(row.id), Qt::FindDirectChildrenOnly); }

// Every row of the table: a label sized to its text is allowed 2 pixels against the table, for the substitute
// fonts; a word-wrapped one keeps its width and is one line of its font high.
TEST_F(LayoutTest, ControlsLieWhereTheTableSays) {
  ProvideData();
  RunProgram([] {
    EXPECT_EQ(main_window->size(), QSize(ui::kMainWindow.client_width, ui::kMainWindow.client_height));
    for (const ui::Control& row : ui::kMainWindow.controls) {
      SCOPED_TRACE(std::string(row.name));
      const QWidget* w = ControlOf(row);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->parentWidget(), main_window);
      EXPECT_EQ(w->x(), row.left);
      EXPECT_EQ(w->y(), row.top);
      const int slack = row.sized_by_text ? 2 : 0;
      EXPECT_NEAR(w->width(), row.width, slack);
      const int height = row.word_wrap ? QFontMetrics(w->font()).height() : row.height;
      EXPECT_NEAR(w->height(), height, slack);
      EXPECT_TRUE(w->isVisible());
    }
    // The controls the window keeps are the ones the table names; the Play row made a bitmap button.
    EXPECT_EQ(ControlOf(ui::kMainWindow.Find("ScoreLabel")), main_window->ScoreLabel);
    EXPECT_EQ(ControlOf(ui::kMainWindow.Find("BoardPanel")), &main_window->BoardPanel);
    EXPECT_EQ(ControlOf(ui::kMainWindow.Find("NewGameButton")), FindControl<forms::GlyphButton>(*main_window, "NewGameButton"));
  });
}

// Every caption of the main window fits its control as drawn: the buttons' glyphs and texts, the labels' texts.
TEST_F(LayoutTest, EveryCaptionFitsItsControl) {
  ProvideData();
  RunProgram([] {
    int checked = 0;
    for (const ui::Control& row : ui::kMainWindow.controls) {
      if (row.Caption().empty()) continue;
      SCOPED_TRACE(std::string(row.name));
      EXPECT_EQ(::test_support::CaptionOverflow(ControlOf(row)), "");
      ++checked;
    }
    EXPECT_EQ(checked, 6);  // the score, "Score:", the title and the three buttons
  });
}

// Each label's and button's font and text colour: its own, or the window's.
TEST_F(LayoutTest, FontsAndColoursFollowTheTable) {
  ProvideData();
  RunProgram([] {
    const QColor window_text = QApplication::palette().color(QPalette::WindowText);
    for (const ui::Control& row : ui::kMainWindow.controls) {
      if (row.type != ui::kLabel && row.type != ui::kGlyphButton) continue;
      SCOPED_TRACE(std::string(row.name));
      const QWidget* w = ControlOf(row);
      ASSERT_NE(w, nullptr);
      const ui::Font& font = row.font.OfTheWindow() ? ui::kMainWindow.font : row.font;
      const QFontInfo info(w->font());
      EXPECT_EQ(info.family(), "Liberation Sans");  // the installed face the font resolves to
      EXPECT_EQ(info.pixelSize(), font.size);
      EXPECT_EQ(info.bold(), font.bold);
      const QColor want = font.color == ui::kWindowText
                              ? window_text
                              : QColor(int(font.color & 0xFF), int(font.color >> 8 & 0xFF), int(font.color >> 16 & 0xFF));
      EXPECT_EQ(w->palette().color(QPalette::WindowText), want);
    }
    EXPECT_EQ(FindControl<forms::Label>(*main_window, "TitleLabel")->palette().color(QPalette::WindowText), QColor(OpaquePixel(kOverlayBrown)));  // the brown
    EXPECT_EQ(FindControl<forms::Label>(*main_window, "ScoreHeading")->Alignment(), forms::TextAlignment::kCenter);
    EXPECT_EQ(main_window->ScoreLabel->Alignment(), forms::TextAlignment::kLeft);
    EXPECT_TRUE(FindControl<forms::Label>(*main_window, "TitleLabel")->WordWrap());
    // The title and the score are drawn on the window's own colour.
    const QColor face = main_window->palette().color(QPalette::Window);
    EXPECT_EQ(FindControl<forms::Label>(*main_window, "TitleLabel")->palette().color(QPalette::Window), face);
    EXPECT_EQ(main_window->ScoreLabel->palette().color(QPalette::Window), face);
  });
}

TEST_F(LayoutTest, ButtonsReadHelpPlayCloseWithTheirAccelerators) {
  ProvideData();
  RunProgram([] {
    EXPECT_EQ(FindControl<forms::GlyphButton>(*main_window, "HelpButton")->Caption(), "&Help");
    EXPECT_EQ(FindControl<forms::GlyphButton>(*main_window, "CloseButton")->Caption(), "&Close");
    EXPECT_EQ(FindControl<forms::GlyphButton>(*main_window, "NewGameButton")->Caption(), "&Play");
    EXPECT_EQ(FindControl<forms::GlyphButton>(*main_window, "HelpButton")->Kind(), forms::GlyphButtonKind::kHelp);
    EXPECT_EQ(FindControl<forms::GlyphButton>(*main_window, "CloseButton")->Kind(), forms::GlyphButtonKind::kClose);
    EXPECT_EQ(FindControl<forms::GlyphButton>(*main_window, "NewGameButton")->Kind(), forms::GlyphButtonKind::kCustom);
    // Top to bottom: Help, Play, Close.
    EXPECT_LT(FindControl<forms::GlyphButton>(*main_window, "HelpButton")->y(), FindControl<forms::GlyphButton>(*main_window, "NewGameButton")->y());
    EXPECT_LT(FindControl<forms::GlyphButton>(*main_window, "NewGameButton")->y(), FindControl<forms::GlyphButton>(*main_window, "CloseButton")->y());
    // The Play glyph: a 60 × 17 strip of two images.
    EXPECT_EQ(FindControl<forms::GlyphButton>(*main_window, "NewGameButton")->Glyph().size(), QSize(60, 17));
    EXPECT_EQ(FindControl<forms::GlyphButton>(*main_window, "NewGameButton")->NumGlyphs(), 2);
    EXPECT_EQ(FindControl<forms::GlyphButton>(*main_window, "NewGameButton")->iconSize(), QSize(30, 17));
    // No button of the main window is its default button.
    for (const forms::GlyphButton* b : {FindControl<forms::GlyphButton>(*main_window, "HelpButton"), FindControl<forms::GlyphButton>(*main_window, "CloseButton"), FindControl<forms::GlyphButton>(*main_window, "NewGameButton")}) EXPECT_FALSE(b->Default());
  });
}

TEST_F(LayoutTest, AboutPictureIsAFiftyPixelBitmapWithHandAndTooltip) {
  ProvideData();
  RunProgram([] {
    EXPECT_EQ(FindControl<forms::ImageView>(*main_window, "AboutPicture")->Picture().Width(), 50);
    EXPECT_EQ(FindControl<forms::ImageView>(*main_window, "AboutPicture")->Picture().Height(), 50);
    EXPECT_EQ(FindControl<forms::ImageView>(*main_window, "AboutPicture")->Cursor(), forms::CursorShape::kHandPoint);
    EXPECT_EQ(FindControl<forms::ImageView>(*main_window, "AboutPicture")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(FindControl<forms::ImageView>(*main_window, "AboutPicture")->Hint(), "About");
    EXPECT_EQ(FindControl<forms::ImageView>(*main_window, "AboutPicture")->toolTip(), "About");
    // No other control of the window has a tooltip.
    for (QWidget* w : main_window->findChildren<QWidget*>()) {
      if (w != FindControl<forms::ImageView>(*main_window, "AboutPicture")) {
        EXPECT_TRUE(w->toolTip().isEmpty()) << w->metaObject()->className();
      }
    }
  });
}

TEST_F(LayoutTest, GraphicControlsLieBelowThePanelAndTheButtons) {
  ProvideData();
  RunProgram([] {
    // Children are kept lowest first.
    std::vector<QWidget*> stack;
    for (QObject* o : main_window->children()) {
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) stack.push_back(w);
    }
    auto at = [&](QWidget* w) { return std::find(stack.begin(), stack.end(), w) - stack.begin(); };
    std::vector<QWidget*> lowest_first;
    for (const ui::Control& row : ui::kMainWindow.controls) lowest_first.push_back(ControlOf(row));
    for (std::size_t i = 1; i < lowest_first.size(); ++i) {
      EXPECT_LT(at(lowest_first[i - 1]), at(lowest_first[i])) << "stacking at position " << i;
    }
    // What the mouse finds: the About picture above its frame, the panel above the board's frame.
    EXPECT_EQ(main_window->childAt(427, 90), FindControl<forms::ImageView>(*main_window, "AboutPicture"));
    EXPECT_EQ(main_window->childAt(452, 116), nullptr);  // the frame's corner outside the picture: nothing takes it
    EXPECT_EQ(main_window->childAt(45, 37)->parentWidget(), &main_window->BoardPanel);
  });
}

TEST_F(LayoutTest, WindowHasAFixedFrameWithoutMaximise) {
  ProvideData();
  RunProgram([] {
    EXPECT_EQ(main_window->minimumSize(), QSize(492, 387));
    EXPECT_EQ(main_window->maximumSize(), QSize(492, 387));
    const Qt::WindowFlags flags = main_window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(main_window->Position(), forms::Placement::kScreenCenter);
  });
}

TEST_F(LayoutTest, TitleWrapsAtBlanksWithinItsWidth) {
  ProvideData();
  RunProgram([] {
    forms::Label* title = FindControl<forms::Label>(*main_window, "TitleLabel");
    const QFontMetrics metrics(title->font());
    EXPECT_EQ(title->height(), metrics.height()) << "\"Pellarin\" fits on one line";
    title->SetCaption(QStringLiteral("Pellarin Pellarin"));
    EXPECT_EQ(title->width(), 88);
    EXPECT_EQ(title->x(), 384);
    // A line spacing below the first, with no leading under it, whatever leading the Qt and the font report.
    EXPECT_EQ(title->height(), 2 * metrics.lineSpacing() - metrics.leading()) << "a second word goes to a second line";
  });
}

// The score widens to the right from x = 419 and stays inside its frame.
TEST_F(LayoutTest, TwoDigitScoreWidensToTheRightInsideItsFrame) {
  ProvideData();
  RunProgram([] {
    const int one_digit = main_window->ScoreLabel->width();
    const std::vector<int> tour = KnightsTourFromCorner();
    ASSERT_EQ(tour.size(), 64u);
    for (std::size_t i = 1; i <= 12; ++i) ClickCell(tour[i]);
    ASSERT_EQ(main_window->ScoreLabel->Caption(), "12");
    EXPECT_EQ(main_window->ScoreLabel->x(), 419);
    EXPECT_GT(main_window->ScoreLabel->width(), one_digit);
    const QRect frame = FindControl<forms::Bevel>(*main_window, "ScoreFrame")->geometry();
    EXPECT_LT(main_window->ScoreLabel->geometry().right(), frame.right());
    EXPECT_GT(main_window->ScoreLabel->geometry().bottom(), frame.top());
    EXPECT_LT(main_window->ScoreLabel->geometry().top(), frame.bottom());
  });
}

}  // namespace
}  // namespace pellarin::testing
