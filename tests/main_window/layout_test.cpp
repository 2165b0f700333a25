// The main window's layout read back from its widgets: places and sizes, fonts and colours, stacking, frame, title wrap.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>
#include <algorithm>

#include "program_fixture.h"
#include "knights_tour.h"

namespace pellarin::testing {
namespace {

using LayoutTest = ProgramTest;

// One control's place in the client area. A label sized to its text is allowed `slack` pixels
// against the table, for the substitute fonts; height -1 means one line of the control's font.
struct Place {
  const char* name;
  QWidget* (*control)();
  int left, top, width, height;
  int slack = 0;
};

const Place kPlaces[] = {
    {"Bevel1", []() -> QWidget* { return Form1->Bevel1; }, 32, 24, 335, 335},
    {"Label1", []() -> QWidget* { return Form1->Label1; }, 419, 173, 12, 24, 2},
    {"Bevel2", []() -> QWidget* { return Form1->Bevel2; }, 400, 168, 57, 33},
    {"Label2", []() -> QWidget* { return Form1->Label2; }, 406, 144, 46, 16},
    {"Bevel3", []() -> QWidget* { return Form1->Bevel3; }, 390, 216, 83, 145},
    {"Bevel4", []() -> QWidget* { return Form1->Bevel4; }, 402, 65, 52, 52},
    {"Image65", []() -> QWidget* { return Form1->Image65; }, 402, 65, 50, 50},
    {"Label3", []() -> QWidget* { return Form1->Label3; }, 384, 8, 88, -1},
    {"Panel1", []() -> QWidget* { return &Form1->Panel1; }, 40, 32, 320, 320},
    {"BitBtn1", []() -> QWidget* { return Form1->BitBtn1; }, 398, 224, 65, 33},
    {"BitBtn2", []() -> QWidget* { return Form1->BitBtn2; }, 398, 320, 65, 33},
    {"BitBtn3", []() -> QWidget* { return Form1->BitBtn3; }, 398, 272, 65, 33},
};

TEST_F(LayoutTest, ControlsLieWhereTheTableSays) {
  ProvideData();
  RunProgram([] {
    EXPECT_EQ(Form1->size(), QSize(492, 387));
    for (const Place& p : kPlaces) {
      SCOPED_TRACE(p.name);
      const QWidget* w = p.control();
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->parentWidget(), Form1);
      EXPECT_EQ(w->x(), p.left);
      EXPECT_EQ(w->y(), p.top);
      EXPECT_NEAR(w->width(), p.width, p.slack);
      const int height = p.height >= 0 ? p.height : QFontMetrics(w->font()).height();
      EXPECT_NEAR(w->height(), height, p.slack);
      EXPECT_TRUE(w->isVisible());
    }
  });
}

// A control's font and text colour.
struct Lettering {
  const char* name;
  QWidget* (*control)();
  const char* family;  // the installed face the font resolves to
  int pixel_size;
  bool bold;
  QRgb colour;
};

const Lettering kLettering[] = {
    {"Label1", []() -> QWidget* { return Form1->Label1; }, "Liberation Sans", 20, true, qRgb(255, 0, 0)},
    {"Label2", []() -> QWidget* { return Form1->Label2; }, "Liberation Sans", 13, true, 0},
    {"Label3", []() -> QWidget* { return Form1->Label3; }, "Liberation Sans", 20, true, qRgb(153, 102, 51)},
    {"BitBtn1", []() -> QWidget* { return Form1->BitBtn1; }, "Liberation Sans", 11, false, 0},
    {"BitBtn2", []() -> QWidget* { return Form1->BitBtn2; }, "Liberation Sans", 11, false, 0},
    {"BitBtn3", []() -> QWidget* { return Form1->BitBtn3; }, "Liberation Sans", 11, false, 0},
};

TEST_F(LayoutTest, FontsAndColoursFollowTheTable) {
  ProvideData();
  RunProgram([] {
    const QColor window_text = QApplication::palette().color(QPalette::WindowText);
    for (const Lettering& l : kLettering) {
      SCOPED_TRACE(l.name);
      const QWidget* w = l.control();
      const QFontInfo info(w->font());
      EXPECT_EQ(info.family(), l.family);
      EXPECT_EQ(info.pixelSize(), l.pixel_size);
      EXPECT_EQ(info.bold(), l.bold);
      const QColor want = l.colour != 0 ? QColor(l.colour) : window_text;
      EXPECT_EQ(w->palette().color(QPalette::WindowText), want);
    }
    EXPECT_EQ(Form1->Label2->Alignment(), forms::taCenter);
    EXPECT_EQ(Form1->Label1->Alignment(), forms::taLeftJustify);
    EXPECT_TRUE(Form1->Label3->WordWrap());
    // The title and the score are drawn on the window's own colour.
    const QColor face = Form1->palette().color(QPalette::Window);
    EXPECT_EQ(Form1->Label3->palette().color(QPalette::Window), face);
    EXPECT_EQ(Form1->Label1->palette().color(QPalette::Window), face);
  });
}

TEST_F(LayoutTest, ButtonsReadHelpPlayCloseWithTheirAccelerators) {
  ProvideData();
  RunProgram([] {
    EXPECT_EQ(Form1->BitBtn1->Caption(), "&Help");
    EXPECT_EQ(Form1->BitBtn2->Caption(), "&Close");
    EXPECT_EQ(Form1->BitBtn3->Caption(), "&Play");
    EXPECT_EQ(Form1->BitBtn1->Kind(), forms::bkHelp);
    EXPECT_EQ(Form1->BitBtn2->Kind(), forms::bkClose);
    EXPECT_EQ(Form1->BitBtn3->Kind(), forms::bkCustom);
    // Top to bottom: Help, Play, Close.
    EXPECT_LT(Form1->BitBtn1->y(), Form1->BitBtn3->y());
    EXPECT_LT(Form1->BitBtn3->y(), Form1->BitBtn2->y());
    // The Play glyph: a 60 × 17 strip of two images.
    EXPECT_EQ(Form1->BitBtn3->Glyph().size(), QSize(60, 17));
    EXPECT_EQ(Form1->BitBtn3->NumGlyphs(), 2);
    EXPECT_EQ(Form1->BitBtn3->iconSize(), QSize(30, 17));
    // No button of the main window is its default button.
    for (const forms::TBitBtn* b : {Form1->BitBtn1, Form1->BitBtn2, Form1->BitBtn3}) EXPECT_FALSE(b->Default());
  });
}

TEST_F(LayoutTest, AboutPictureIsAFiftyPixelBitmapWithHandAndTooltip) {
  ProvideData();
  RunProgram([] {
    EXPECT_EQ(Form1->Image65->Picture().Width(), 50);
    EXPECT_EQ(Form1->Image65->Picture().Height(), 50);
    EXPECT_EQ(Form1->Image65->Cursor(), forms::crHandPoint);
    EXPECT_EQ(Form1->Image65->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Form1->Image65->Hint(), "About");
    EXPECT_EQ(Form1->Image65->toolTip(), "About");
    // No other control of the window has a tooltip.
    for (QWidget* w : Form1->findChildren<QWidget*>()) {
      if (w != Form1->Image65) {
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
    const std::vector<QWidget*> lowest_first{Form1->Bevel1, Form1->Label1,  Form1->Bevel2, Form1->Label2,
                                             Form1->Bevel3, Form1->Bevel4,  Form1->Image65, Form1->Label3,
                                             &Form1->Panel1, Form1->BitBtn1, Form1->BitBtn2, Form1->BitBtn3};
    for (std::size_t i = 1; i < lowest_first.size(); ++i) {
      EXPECT_LT(at(lowest_first[i - 1]), at(lowest_first[i])) << "stacking at position " << i;
    }
    // What the mouse finds: the About picture above its frame, the panel above the board's frame.
    EXPECT_EQ(Form1->childAt(427, 90), Form1->Image65);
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
    forms::TLabel* title = Form1->Label3;
    const int line = QFontMetrics(title->font()).height();
    EXPECT_EQ(title->height(), line) << "\"Pellarin\" fits on one line";
    title->SetCaption(QStringLiteral("Pellarin Pellarin"));
    EXPECT_EQ(title->width(), 88);
    EXPECT_EQ(title->x(), 384);
    EXPECT_GE(title->height(), 2 * line - 2) << "a second word goes to a second line";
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
    const QRect frame = Form1->Bevel2->geometry();
    EXPECT_LT(Form1->Label1->geometry().right(), frame.right());
    EXPECT_GT(Form1->Label1->geometry().bottom(), frame.top());
    EXPECT_LT(Form1->Label1->geometry().top(), frame.bottom());
  });
}

}  // namespace
}  // namespace pellarin::testing
