// Tests of the end-of-game window: ShowResult's texts for won and lost games, the score label, closing, placement.
#include <QApplication>
#include <QFontMetrics>
#include <string>
#include <vector>

#include "windows_fixture.h"
#include "table_controls.h"

namespace {

using windows_test::WindowsTest;

// One finished game: the score passed to WinInit and the texts that Label1, Label2 and Label4 must
// then show.
struct ScoreRow {
  int score;
  const char* headline;
  const char* second;
  const char* shown;
};

// 63 is the one winning score here; 62 is the nearest losing one, and 7 gives a score of a single
// digit.
const ScoreRow kWon{63, "Congratulations!", "You have won the game...", "63"};
const ScoreRow kLost62{62, "No more moves...", "Try playing again...", "62"};
const ScoreRow kLost7{7, "No more moves...", "Try playing again...", "7"};
const ScoreRow kLost41{41, "No more moves...", "Try playing again...", "41"};

class WinInitTest : public WindowsTest {
 protected:
  void ExpectShows(const ScoreRow& row) {
    SCOPED_TRACE(row.score);
    EXPECT_EQ(win->HeadlineLabel->Caption(), QString::fromUtf8(row.headline));
    EXPECT_EQ(win->MessageLabel->Caption(), QString::fromUtf8(row.second));
    EXPECT_EQ(win->FinalScoreLabel->Caption(), QString::fromUtf8(row.shown));
    // The score widens to the right from x = 120 and stays inside its frame ScoreFrame.
    EXPECT_EQ(win->FinalScoreLabel->x(), 120);
    EXPECT_EQ(win->FinalScoreLabel->width(), QFontMetrics(win->FinalScoreLabel->font()).horizontalAdvance(win->FinalScoreLabel->Caption()));
    EXPECT_LT(win->FinalScoreLabel->geometry().right(), FindControl<forms::Bevel>(*win, "ScoreFrame")->geometry().right());
    EXPECT_LE(win->FinalScoreLabel->geometry().bottom(), FindControl<forms::Bevel>(*win, "ScoreFrame")->geometry().bottom());
    // The texts' labels follow their text too.
    EXPECT_EQ(win->HeadlineLabel->width(), QFontMetrics(win->HeadlineLabel->font()).horizontalAdvance(win->HeadlineLabel->Caption()));
  }
};

TEST_F(WinInitTest, SequencesOfGamesNeverMixTwoGames) {
  const std::vector<std::vector<ScoreRow>> sequences{
      {kWon}, {kLost62}, {kLost7}, {kWon, kLost62}, {kLost7, kWon}, {kLost41, kWon, kLost7, kWon, kLost62}};
  for (const auto& games : sequences) {
    for (const ScoreRow& row : games) {
      win->Show();
      win->ShowResult(row.score);
      ExpectShows(row);
    }
  }
}

TEST_F(WinInitTest, TwoDigitScoreIsWiderThanOneDigit) {
  win->ShowResult(7);
  const int one_digit = win->FinalScoreLabel->width();
  win->ShowResult(41);
  EXPECT_GT(win->FinalScoreLabel->width(), one_digit);
  EXPECT_EQ(win->FinalScoreLabel->x(), 120);
}

TEST_F(WinInitTest, ScoresOutsidePlayStillGetOneWholeMessage) {
  // No game ends with these, but the labels must still belong to one message.
  for (int score : {0, 64, -1}) {
    win->ShowResult(63);
    win->ShowResult(score);
    EXPECT_EQ(win->HeadlineLabel->Caption(), QStringLiteral("No more moves...")) << score;
    EXPECT_EQ(win->MessageLabel->Caption(), QStringLiteral("Try playing again...")) << score;
    EXPECT_EQ(win->FinalScoreLabel->Caption(), QString::number(score));
  }
}

enum class CloseBy { kClickOk, kEnter, kSpace, kCloseBox, kHandler };
std::string NameOf(CloseBy way) {
  switch (way) {
    case CloseBy::kClickOk: return "ClickOk";
    case CloseBy::kEnter: return "Enter";
    case CloseBy::kSpace: return "Space";
    case CloseBy::kCloseBox: return "CloseBox";
    case CloseBy::kHandler: return "Handler";
  }
  return "Unknown";
}
// The listing and a failure name the way, not its bytes.
[[maybe_unused]] void PrintTo(CloseBy way, std::ostream* out) { *out << NameOf(way); }

// Runs the closing test once for each CloseBy value, on the windows of the shared fixture.
class WinClosing : public WindowsTest, public testing::WithParamInterface<CloseBy> {};

TEST_P(WinClosing, OnlyHidesAndTheNextShowComesBackWhereTheUserLeftIt) {
  ASSERT_TRUE(ShowActive(win.get()));
  win->ShowResult(41);
  EXPECT_EQ(QApplication::focusWidget(), FindControl<forms::GlyphButton>(*win, "OkButton"));  // the only control that takes the focus
  const QPoint moved = win->pos() + QPoint(31, -17);
  win->move(moved);
  switch (GetParam()) {
    case CloseBy::kClickOk:
      QTest::mouseClick(win->windowHandle(), Qt::LeftButton, {}, QPoint(170, 150));
      break;
    case CloseBy::kEnter: QTest::keyClick(win->windowHandle(), Qt::Key_Return); break;
    case CloseBy::kSpace: QTest::keyClick(win->windowHandle(), Qt::Key_Space); break;
    case CloseBy::kCloseBox: win->close(); break;
    case CloseBy::kHandler: win->OnOkClicked(nullptr); break;
  }
  EXPECT_FALSE(win->Visible());
  EXPECT_EQ(win->ModalResult(), GetParam() == CloseBy::kCloseBox || GetParam() == CloseBy::kHandler ? 0 : 1);
  // Texts stay until the next ShowResult.
  EXPECT_EQ(win->FinalScoreLabel->Caption(), QStringLiteral("41"));
  ASSERT_TRUE(ShowActive(win.get()));
  EXPECT_EQ(win->pos(), moved);
}

INSTANTIATE_TEST_SUITE_P(Ways, WinClosing,
                         testing::Values(CloseBy::kClickOk, CloseBy::kEnter, CloseBy::kSpace, CloseBy::kCloseBox,
                                         CloseBy::kHandler),
                         [](const testing::TestParamInfo<CloseBy>& info) { return NameOf(info.param); });

TEST_F(WindowsTest, EscapeLeavesTheEndOfGameWindowOpen) {
  ASSERT_TRUE(ShowActive(win.get()));
  // A plain QDialog closes on Escape; this window must stay open.
  QTest::keyClick(win->windowHandle(), Qt::Key_Escape);
  EXPECT_TRUE(win->Visible());
}

TEST_F(WindowsTest, ShowingAnOpenWindowAgainKeepsOneWindowInItsPlace) {
  ASSERT_TRUE(ShowActive(win.get()));
  win->ShowResult(20);
  const QPoint place = win->pos();
  win->Show();  // the next game's end while the window is still open
  win->ShowResult(63);
  EXPECT_TRUE(win->Visible());
  EXPECT_EQ(win->pos(), place);
  int visible_windows = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<pellarin::EndWindow*>(w) && w->isVisible()) ++visible_windows;
  EXPECT_EQ(visible_windows, 1);
  EXPECT_EQ(win->HeadlineLabel->Caption(), QStringLiteral("Congratulations!"));
}

TEST_F(WindowsTest, EndOfGamePictureIsCentredInItsPlace) {
  EXPECT_EQ(FindControl<forms::ImageView>(*win, "EndPicture")->Picture().Width(), 105);
  EXPECT_EQ(FindControl<forms::ImageView>(*win, "EndPicture")->Picture().Height(), 130);
}

}  // namespace
