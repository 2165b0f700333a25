// The main window's jump keys: the digits with the focus anywhere, what they leave alone, the repeat key, and their marks on the board.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <array>
#include <string>

#include "cell_description.h"
#include "end_window.h"
#include "help_window.h"
#include "jump_keys.h"
#include "knights_tour.h"
#include "program_fixture.h"
#include "window_texts.h"
#include "row_name.h"
#include "table_controls.h"

namespace pellarin::testing {
namespace {

// Counts the times a widget is shown: the board's notice is shown anew with each text it announces.
class ShowCounter : public QObject {
 public:
  explicit ShowCounter(QWidget* watched) { watched->installEventFilter(this); }
  int shown = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shown;
    return false;
  }
};

// What the turn's announcement says now, with the end-of-game message once the game is over.
QString TurnText() {
  std::string text = TurnAnnouncement(main_window->Game());
  if (main_window->Game().IsOver()) {
    const texts::EndMessage& message = texts::EndMessageFor(IsWinningScore(main_window->Game().Score()));
    text += " " + std::string(message.headline) + " " + std::string(message.line);
  }
  return QString::fromStdString(text);
}

// The announcement queued behind a turn, given now.
void RunQueued() { QCoreApplication::sendPostedEvents(); }

enum class Effect {
  kJump,     // to the cell of the key's number, as a click on it would
  kNoCell,   // the game as it was; the notice says that the key has no cell
  kRepeat,   // the game as it was; the notice says the turn's announcement again
  kNothing,  // nothing at all: no jump, no button clicked, nothing said, no marks
};

struct KeyCase {
  const char* name;
  int focus;  // what has the focus when the key comes: 0 the window itself, 1 Help, 2 Close, 3 Play
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* text;  // what the key types
  Effect effect;
  int number = 0;  // the jump key's number, for kJump and kNoCell
};
PELLARIN_PRINTS_BY_NAME(KeyCase)

class JumpKeyTest : public ProgramTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(JumpKeyTest, KeyHasItsEffect) {
  ProvideData();
  const KeyCase c = GetParam();
  const int code = RunProgram([&] {
    ASSERT_TRUE(WaitActive(main_window));
    // One jump by mouse first: from cell 18 five cells are reachable (3, 12, 28, 33, 35), keys 6 to 9 have none.
    ClickCell(18);
    RunQueued();
    ASSERT_EQ(main_window->Game().Score(), 1);
    ASSERT_FALSE(main_window->Board().KeyMarksShown());
    QWidget* focus[] = {main_window, FindControl<forms::GlyphButton>(*main_window, "HelpButton"), FindControl<forms::GlyphButton>(*main_window, "CloseButton"), FindControl<forms::GlyphButton>(*main_window, "NewGameButton")};
    focus[c.focus]->setFocus(Qt::TabFocusReason);
    if (c.focus == 0) main_window->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), focus[c.focus]);
    const std::int32_t target = JumpTarget(main_window->Game(), c.number);
    const QString before = main_window->Board().Notice().Text();
    const QString no_cell = QString::fromStdString(NoJumpAnnouncement(main_window->Game(), c.number));
    ShowCounter notice_shown(&main_window->Board().Notice());

    QTest::sendKeyEvent(QTest::Click, main_window->windowHandle(), c.key, QString::fromLatin1(c.text), c.modifiers);
    RunQueued();

    // No button is ever clicked by these keys: no help, no new game, no end of the program.
    EXPECT_FALSE(help_window->isVisible());
    EXPECT_FALSE(forms::Application->Terminated());
    EXPECT_EQ(QApplication::focusWidget(), focus[c.focus]) << "the focus moved";
    switch (c.effect) {
      case Effect::kJump:
        ASSERT_NE(target, kNoCell);
        EXPECT_EQ(main_window->Game().Score(), 2);
        EXPECT_EQ(main_window->Game().KnightCell(), target);
        EXPECT_TRUE(main_window->Game().Visited()[target]);
        EXPECT_EQ(main_window->ScoreLabel->Caption(), "2");
        EXPECT_EQ(main_window->Board().Notice().Text(), TurnText());
        EXPECT_GE(notice_shown.shown, 1);
        break;
      case Effect::kNoCell:
        EXPECT_EQ(target, kNoCell);
        EXPECT_EQ(main_window->Game().Score(), 1);
        EXPECT_EQ(main_window->Game().KnightCell(), 18);
        EXPECT_EQ(main_window->Board().Notice().Text(), no_cell);
        EXPECT_EQ(notice_shown.shown, 1);
        break;
      case Effect::kRepeat:
        EXPECT_EQ(main_window->Game().Score(), 1);
        EXPECT_EQ(main_window->Game().KnightCell(), 18);
        EXPECT_EQ(main_window->Board().Notice().Text(), before);
        EXPECT_EQ(main_window->Board().Notice().Text(), TurnText());
        EXPECT_EQ(notice_shown.shown, 1);
        break;
      case Effect::kNothing:
        EXPECT_EQ(main_window->Game().Score(), 1);
        EXPECT_EQ(main_window->Game().KnightCell(), 18);
        EXPECT_EQ(main_window->Board().Notice().Text(), before);
        EXPECT_EQ(notice_shown.shown, 0);
        break;
    }
    EXPECT_EQ(main_window->Board().KeyMarksShown(), c.effect != Effect::kNothing);
    EXPECT_EQ(main_window->ScoreLabel->Caption(), QString::number(main_window->Game().Score()));
  });
  EXPECT_EQ(code, 0);
}

constexpr auto kNone = Qt::NoModifier;
constexpr auto kKeypad = Qt::KeypadModifier;

INSTANTIATE_TEST_SUITE_P(
    MainWindow, JumpKeyTest,
    ::testing::Values(
        // Every jump key that has a cell, with the focus on each button and on none.
        KeyCase{"OneOnHelp", 1, Qt::Key_1, kNone, "1", Effect::kJump, 1},
        KeyCase{"TwoOnClose", 2, Qt::Key_2, kNone, "2", Effect::kJump, 2},
        KeyCase{"ThreeOnPlay", 3, Qt::Key_3, kNone, "3", Effect::kJump, 3},
        KeyCase{"FourOnTheWindow", 0, Qt::Key_4, kNone, "4", Effect::kJump, 4},
        KeyCase{"FiveOnClose", 2, Qt::Key_5, kNone, "5", Effect::kJump, 5},
        KeyCase{"OneOnPlay", 3, Qt::Key_1, kNone, "1", Effect::kJump, 1},
        KeyCase{"FiveOnHelp", 1, Qt::Key_5, kNone, "5", Effect::kJump, 5},
        // The keypad's digits (NumLock on) are digits; without NumLock its keys move and type nothing.
        KeyCase{"KeypadTwoOnHelp", 1, Qt::Key_2, kKeypad, "2", Effect::kJump, 2},
        KeyCase{"KeypadEndWithoutNumLock", 1, Qt::Key_End, kKeypad, "", Effect::kNothing},
        // Jump keys without a cell: the game stays as it was and a screen reader hears why.
        KeyCase{"SixOnHelp", 1, Qt::Key_6, kNone, "6", Effect::kNoCell, 6},
        KeyCase{"EightOnClose", 2, Qt::Key_8, kNone, "8", Effect::kNoCell, 8},
        KeyCase{"NineOnPlay", 3, Qt::Key_9, kNone, "9", Effect::kNoCell, 9},
        KeyCase{"NineOnTheWindow", 0, Qt::Key_9, kNone, "9", Effect::kNoCell, 9},
        KeyCase{"KeypadNineOnClose", 2, Qt::Key_9, kKeypad, "9", Effect::kNoCell, 9},
        // The repeat key.
        KeyCase{"ZeroOnHelp", 1, Qt::Key_0, kNone, "0", Effect::kRepeat},
        KeyCase{"ZeroOnClose", 2, Qt::Key_0, kNone, "0", Effect::kRepeat},
        KeyCase{"KeypadZeroOnPlay", 3, Qt::Key_0, kKeypad, "0", Effect::kRepeat},
        // With Alt, Ctrl or Meta a digit is no jump key, and clicks nothing.
        KeyCase{"AltOneOnHelp", 1, Qt::Key_1, Qt::AltModifier, "1", Effect::kNothing},
        KeyCase{"AltTwoOnClose", 2, Qt::Key_2, Qt::AltModifier, "2", Effect::kNothing},
        KeyCase{"CtrlOneOnPlay", 3, Qt::Key_1, Qt::ControlModifier, "1", Effect::kNothing},
        KeyCase{"CtrlZeroOnClose", 2, Qt::Key_0, Qt::ControlModifier, "0", Effect::kNothing},
        KeyCase{"AltNineOnHelp", 1, Qt::Key_9, Qt::AltModifier, "9", Effect::kNothing},
        KeyCase{"MetaOneOnHelp", 1, Qt::Key_1, Qt::MetaModifier, "1", Effect::kNothing},
        // What Shift makes of a digit on a US keyboard is no digit.
        KeyCase{"ShiftOneOnClose", 2, Qt::Key_Exclam, Qt::ShiftModifier, "!", Effect::kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

// A key held down jumps once: its repeats would run across the board, a different cell at each.
TEST_F(ProgramTest, AHeldJumpKeyJumpsOnce) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              ASSERT_TRUE(WaitActive(main_window));
              QTest::keyPress(main_window->windowHandle(), Qt::Key_1);
              ASSERT_EQ(main_window->Game().Score(), 1);
              for (int i = 0; i < 3; ++i) {
                QKeyEvent repeat(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), true);
                QApplication::sendEvent(QApplication::focusWidget(), &repeat);
              }
              QTest::keyRelease(main_window->windowHandle(), Qt::Key_1);
              EXPECT_EQ(main_window->Game().Score(), 1);
            }),
            0);
}

// A whole tour by the keys alone, each chosen by the cell it must reach: every jump is the click's turn, with
// its announcement, and the end-of-game window opens with the won message.
TEST_F(ProgramTest, AWholeTourPlaysByTheJumpKeys) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              ASSERT_TRUE(WaitActive(main_window));
              const std::vector<std::int32_t> tour = KnightsTourFromCorner();
              for (std::size_t i = 1; i < tour.size(); ++i) {
                const int key = JumpKeyOf(main_window->Game(), tour[i]);
                ASSERT_GE(key, 1) << "cell " << tour[i] << " is not reachable";
                QTest::keyClick(main_window->windowHandle(), static_cast<char>(kFirstJumpKey + key - 1));
                RunQueued();
                ASSERT_EQ(main_window->Game().KnightCell(), tour[i]);
                ASSERT_EQ(main_window->Game().Score(), static_cast<int>(i));
                ASSERT_EQ(main_window->Board().Notice().Text(), TurnText());
              }
              EXPECT_TRUE(main_window->Game().IsOver());
              EXPECT_TRUE(end_window->isVisible());
              EXPECT_EQ(end_window->FinalScoreLabel->Caption(), "63");
              EXPECT_EQ(end_window->HeadlineLabel->Caption(), QString::fromUtf8(texts::EndMessageFor(true).headline));
              // After the end every jump key has no cell, and says so.
              QTest::keyClick(main_window->windowHandle(), '1');
              RunQueued();
              EXPECT_EQ(main_window->Game().Score(), 63);
              EXPECT_EQ(main_window->Board().Notice().Text(), QString::fromStdString(NoJumpAnnouncement(main_window->Game(), 1)));
            }),
            0);
}

// What a cell shows: its picture, and the digit of its jump key over it while the marks are shown.
QImage Expected(int cell, bool marks) {
  forms::ImageView& view = main_window->Board().Image(cell);
  // Drawn as the view draws itself, on a pixmap as a grab of it is.
  QPixmap pixmap(view.size());
  QPainter painter(&pixmap);
  painter.drawImage(QPoint(0, 0), view.Picture().Image());
  if (const int key = JumpKeyOf(main_window->Game(), cell); marks && key != 0) DrawKeyMark(painter, view.rect(), key);
  painter.end();
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Every cell of the board shows what it should, pixel for pixel; returns the cells that differ.
std::vector<int> CellsDiffering(bool marks) {
  std::vector<int> differ;
  for (int cell = 1; cell <= 64; ++cell) {
    const QImage shown = main_window->Board().Image(cell).grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (shown != Expected(cell, marks)) differ.push_back(cell);
  }
  return differ;
}

int MarkedCells() {
  int marked = 0;
  for (int cell = 1; cell <= 64; ++cell) marked += JumpKeyOf(main_window->Game(), cell) != 0;
  return marked;
}

TEST_F(ProgramTest, TheKeysDigitsShowAfterAKeyFollowTheGameAndGoWithAClick) {
  ProvideData();
  EXPECT_EQ(RunProgram([] {
              ASSERT_TRUE(WaitActive(main_window));
              using Cells = std::vector<int>;
              // Never a key: the board as it always was, and a mouse jump leaves it so.
              EXPECT_EQ(CellsDiffering(false), Cells{});
              ClickCell(18);
              EXPECT_EQ(CellsDiffering(false), Cells{});
              // The repeat key shows the digits: 1 to 5 on cells 3, 12, 28, 33 and 35.
              QTest::keyClick(main_window->windowHandle(), '0');
              EXPECT_TRUE(main_window->Board().KeyMarksShown());
              EXPECT_EQ(MarkedCells(), 5);
              EXPECT_EQ(CellsDiffering(true), Cells{});
              EXPECT_NE(main_window->Board().Image(3).grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                        Expected(3, false));
              // A jump by key: the digits of the new turn, on its cells only.
              QTest::keyClick(main_window->windowHandle(), '4');
              ASSERT_EQ(main_window->Game().KnightCell(), 33);
              EXPECT_EQ(CellsDiffering(true), Cells{});
              // Play with the mouse is no click on the board: the new game shows its digits.
              Click(FindControl<forms::GlyphButton>(*main_window, "NewGameButton"));
              ASSERT_EQ(main_window->Game().Score(), 0);
              EXPECT_TRUE(main_window->Board().KeyMarksShown());
              EXPECT_EQ(MarkedCells(), 2);
              EXPECT_EQ(CellsDiffering(true), Cells{});
              // A click on a cell: the digits go, and the board shows exactly what it shows without keys.
              ClickCell(11);
              EXPECT_FALSE(main_window->Board().KeyMarksShown());
              EXPECT_EQ(CellsDiffering(false), Cells{});
              // A key without a cell shows them again.
              QTest::keyClick(main_window->windowHandle(), '9');
              EXPECT_TRUE(main_window->Board().KeyMarksShown());
              EXPECT_EQ(CellsDiffering(true), Cells{});
            }),
            0);
}

// At scale 2 the tile is drawn pixel for pixel doubled, as it always was, and the digit's disc and figure at the
// screen's own pixels: inside the mark the 2 × 2 blocks of device pixels differ among themselves, which no
// doubled bitmap does.
TEST_F(ProgramTest, AtScaleTwoTheDigitsAreDrawnAtTheScreensOwnPixels) {
  ProvideData();
  qputenv("QT_SCALE_FACTOR", "2");
  const int code = RunProgram([] {
    ASSERT_DOUBLE_EQ(main_window->devicePixelRatioF(), 2.0);
    QTest::keyClick(main_window->windowHandle(), '0');
    ASSERT_TRUE(main_window->Board().KeyMarksShown());
    const QImage cell = main_window->Board().Image(11).grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(cell.size(), QSize(80, 80));
    const auto uneven = [&](int x, int y) {
      const QRgb p = cell.pixel(x, y);
      return cell.pixel(x + 1, y) != p || cell.pixel(x, y + 1) != p || cell.pixel(x + 1, y + 1) != p;
    };
    int uneven_in_mark = 0, uneven_in_corners = 0;
    for (int y = 0; y < 80; y += 2) {
      for (int x = 0; x < 80; x += 2) {
        const bool in_mark = x >= 22 && x < 58 && y >= 22 && y < 58;
        const bool in_corner = (x < 16 || x >= 64) && (y < 16 || y >= 64);
        if (in_mark) uneven_in_mark += uneven(x, y);
        if (in_corner) uneven_in_corners += uneven(x, y);
      }
    }
    EXPECT_GT(uneven_in_mark, 20) << "the digit looks like a doubled bitmap";
    EXPECT_EQ(uneven_in_corners, 0) << "the tile itself is no longer drawn doubled";
    // The digit is the key's: the same drawing on a pixmap of two device pixels a pixel gives the same pixels.
    QPixmap want(80, 80);
    want.setDevicePixelRatio(2);
    {
      QPainter painter(&want);
      painter.drawImage(QPoint(0, 0), main_window->Board().Image(11).Picture().Image());
      DrawKeyMark(painter, QRect(0, 0, 40, 40), JumpKeyOf(main_window->Game(), 11));
    }
    EXPECT_EQ(cell, want.toImage().convertToFormat(QImage::Format_RGB32));
  });
  qunsetenv("QT_SCALE_FACTOR");
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace pellarin::testing
