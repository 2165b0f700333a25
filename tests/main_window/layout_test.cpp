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
QWidget* ControlOf(const ui::Control& row) { return Form1->findChild<QWidget*>(Q(row.name), Qt::FindDirectChildrenOnly); }

// Every row of the table: a label sized to its text is allowed 2 pixels against the table, for the substitute
// fonts; a word-wrapped one keeps its width and is one line of its font high.
TEST_F(LayoutTest, ControlsLieWhereTheTableSays) {
  ProvideData();
  RunProgram([] {
    EXPECT_EQ(Form1->size(), QSize(ui::kForm1.client_width, ui::kForm1.client_height));
    for (const ui::Control& row : ui::kForm1.controls) {
      SCOPED_TRACE(std::string(row.name));
      const QWidget* w = ControlOf(row);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->parentWidget(), Form1);
      EXPECT_EQ(w->x(), row.left);
      EXPECT_EQ(w->y(), row.top);
      const int slack = row.sized_by_text ? 2 : 0;
      EXPECT_NEAR(w->width(), row.width, slack);
      const int height = row.word_wrap ? QFontMetrics(w->font()).height() : row.height;
      EXPECT_NEAR(w->height(), height, slack);
      EXPECT_TRUE(w->isVisible());
    }
    // The controls the window keeps are the ones the table names; the Play row made a bitmap button.
    EXPECT_EQ(ControlOf(ui::kForm1.Find("Label1")), Form1->Label1);
    EXPECT_EQ(ControlOf(ui::kForm1.Find("Panel1")), &Form1->Panel1);
    EXPECT_EQ(ControlOf(ui::kForm1.Find("BitBtn3")), FindControl<forms::TBitBtn>(*Form1, "BitBtn3"));
  });
}

// Every caption of the main window fits its control as drawn: the buttons' glyphs and texts, the labels' texts.
TEST_F(LayoutTest, EveryCaptionFitsItsControl) {
  ProvideData();
  RunProgram([] {
    int checked = 0;
    for (const ui::Control& row : ui::kForm1.controls) {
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
    for (const ui::Control& row : ui::kForm1.controls) {
      if (row.type != ui::kLabel && row.type != ui::kBitBtn) continue;
      SCOPED_TRACE(std::string(row.name));
      const QWidget* w = ControlOf(row);
      ASSERT_NE(w, nullptr);
      const ui::Font& font = row.font.OfTheWindow() ? ui::kForm1.font : row.font;
      const QFontInfo info(w->font());
      EXPECT_EQ(info.family(), "Liberation Sans");  // the installed face the font resolves to
      EXPECT_EQ(info.pixelSize(), font.size);
      EXPECT_EQ(info.bold(), font.bold);
      const QColor want = font.color == ui::kWindowText
                              ? window_text
                              : QColor(int(font.color & 0xFF), int(font.color >> 8 & 0xFF), int(font.color >> 16 & 0xFF));
      EXPECT_EQ(w->palette().color(QPalette::WindowText), want);
    }
    EXPECT_EQ(FindControl<forms::TLabel>(*Form1, "Label3")->palette().color(QPalette::WindowText), QColor(OpaquePixel(kOverlayBrown)));  // the brown
    EXPECT_EQ(FindControl<forms::TLabel>(*Form1, "Label2")->Alignment(), forms::taCenter);
    EXPECT_EQ(Form1->Label1->Alignment(), forms::taLeftJustify);
    EXPECT_TRUE(FindControl<forms::TLabel>(*Form1, "Label3")->WordWrap());
    // The title and the score are drawn on the window's own colour.
    const QColor face = Form1->palette().color(QPalette::Window);
    EXPECT_EQ(FindControl<forms::TLabel>(*Form1, "Label3")->palette().color(QPalette::Window), face);
    EXPECT_EQ(Form1->Label1->palette().color(QPalette::Window), face);
  });
}

TEST_F(LayoutTest, ButtonsReadHelpPlayCloseWithTheirAccelerators) {
  ProvideData();
  RunProgram([] {
    EXPECT_EQ(FindControl<forms::TBitBtn>(*Form1, "BitBtn1")->Caption(), "&Help");
    EXPECT_EQ(FindControl<forms::TBitBtn>(*Form1, "BitBtn2")->Caption(), "&Close");
    EXPECT_EQ(FindControl<forms::TBitBtn>(*Form1, "BitBtn3")->Caption(), "&Play");
    EXPECT_EQ(FindControl<forms::TBitBtn>(*Form1, "BitBtn1")->Kind(), forms::bkHelp);
    EXPECT_EQ(FindControl<forms::TBitBtn>(*Form1, "BitBtn2")->Kind(), forms::bkClose);
    EXPECT_EQ(FindControl<forms::TBitBtn>(*Form1, "BitBtn3")->Kind(), forms::bkCustom);
    // Top to bottom: Help, Play, Close.
    EXPECT_LT(FindControl<forms::TBitBtn>(*Form1, "BitBtn1")->y(), FindControl<forms::TBitBtn>(*Form1, "BitBtn3")->y());
    EXPECT_LT(FindControl<forms::TBitBtn>(*Form1, "BitBtn3")->y(), FindControl<forms::TBitBtn>(*Form1, "BitBtn2")->y());
    // The Play glyph: a 60 × 17 strip of two images.
    EXPECT_EQ(FindControl<forms::TBitBtn>(*Form1, "BitBtn3")->Glyph().size(), QSize(60, 17));
    EXPECT_EQ(FindControl<forms::TBitBtn>(*Form1, "BitBtn3")->NumGlyphs(), 2);
    EXPECT_EQ(FindControl<forms::TBitBtn>(*Form1, "BitBtn3")->iconSize(), QSize(30, 17));
    // No button of the main window is its default button.
    for (const forms::TBitBtn* b : {FindControl<forms::TBitBtn>(*Form1, "BitBtn1"), FindControl<forms::TBitBtn>(*Form1, "BitBtn2"), FindControl<forms::TBitBtn>(*Form1, "BitBtn3")}) EXPECT_FALSE(b->Default());
  });
}

TEST_F(LayoutTest, AboutPictureIsAFiftyPixelBitmapWithHandAndTooltip) {
  ProvideData();
  RunProgram([] {
    EXPECT_EQ(FindControl<forms::TImage>(*Form1, "Image65")->Picture().Width(), 50);
    EXPECT_EQ(FindControl<forms::TImage>(*Form1, "Image65")->Picture().Height(), 50);
    EXPECT_EQ(FindControl<forms::TImage>(*Form1, "Image65")->Cursor(), forms::crHandPoint);
    EXPECT_EQ(FindControl<forms::TImage>(*Form1, "Image65")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(FindControl<forms::TImage>(*Form1, "Image65")->Hint(), "About");
    EXPECT_EQ(FindControl<forms::TImage>(*Form1, "Image65")->toolTip(), "About");
    // No other control of the window has a tooltip.
    for (QWidget* w : Form1->findChildren<QWidget*>()) {
      if (w != FindControl<forms::TImage>(*Form1, "Image65")) {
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
    for (QObject* o : Form1->children()) {
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) stack.push_back(w);
    }
    auto at = [&](QWidget* w) { return std::find(stack.begin(), stack.end(), w) - stack.begin(); };
    std::vector<QWidget*> lowest_first;
    for (const ui::Control& row : ui::kForm1.controls) lowest_first.push_back(ControlOf(row));
    for (std::size_t i = 1; i < lowest_first.size(); ++i) {
      EXPECT_LT(at(lowest_first[i - 1]), at(lowest_first[i])) << "stacking at position " << i;
    }
    // What the mouse finds: the About picture above its frame, the panel above the board's frame.
    EXPECT_EQ(Form1->childAt(427, 90), FindControl<forms::TImage>(*Form1, "Image65"));
    EXPECT_EQ(Form1->childAt(452, 116), nullptr);  // the frame's corner outside the picture: nothing takes it
    EXPECT_EQ(Form1->childAt(45, 37)->parentWidget(), &Form1->Panel1);
  });
}

TEST_F(LayoutTest, WindowHasAFixedFrameWithoutMaximise) {
  ProvideData();
  RunProgram([] {
    EXPECT_EQ(Form1->minimumSize(), QSize(492, 387));
    EXPECT_EQ(Form1->maximumSize(), QSize(492, 387));
    const Qt::WindowFlags flags = Form1->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Form1->Position(), forms::poScreenCenter);
  });
}

TEST_F(LayoutTest, TitleWrapsAtBlanksWithinItsWidth) {
  ProvideData();
  RunProgram([] {
    forms::TLabel* title = FindControl<forms::TLabel>(*Form1, "Label3");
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
    const int one_digit = Form1->Label1->width();
    const std::vector<int> tour = KnightsTourFromCorner();
    ASSERT_EQ(tour.size(), 64u);
    for (std::size_t i = 1; i <= 12; ++i) ClickCell(tour[i]);
    ASSERT_EQ(Form1->Label1->Caption(), "12");
    EXPECT_EQ(Form1->Label1->x(), 419);
    EXPECT_GT(Form1->Label1->width(), one_digit);
    const QRect frame = FindControl<forms::TBevel>(*Form1, "Bevel2")->geometry();
    EXPECT_LT(Form1->Label1->geometry().right(), frame.right());
    EXPECT_GT(Form1->Label1->geometry().bottom(), frame.top());
    EXPECT_LT(Form1->Label1->geometry().top(), frame.bottom());
  });
}

}  // namespace
}  // namespace pellarin::testing
