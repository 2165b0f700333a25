// The main window's handlers through real clicks: Help, the About picture, Play, and the end of a game.
#include <QApplication>
#include <QTest>

#include "errors.h"
#include "program_fixture.h"
#include "end_window.h"
#include "help_window.h"
#include "about_window.h"
#include "knights_tour.h"
#include "row_name.h"
#include "table_controls.h"

namespace pellarin::testing {
namespace {

using HandlersTest = ProgramTest;

// The state right after a new game, as the player sees it.
void ExpectStartState() {
  EXPECT_EQ(main_window->Game().Score(), 0);
  EXPECT_EQ(main_window->ScoreLabel->Caption(), "0");
  EXPECT_TRUE(main_window->Overlay.isVisible());
  EXPECT_EQ(main_window->Overlay.pos(), QPoint(0, 0));
  for (int k = 1; k <= 64; ++k) EXPECT_EQ(main_window->Board().Image(k).isEnabled(), k == 11 || k == 18) << "cell " << k;
}

// Each opener shows one window; a second use leaves that one window where it was.
struct Opener {
  const char* name;
  QWidget* (*control)();
  forms::Form* (*window)();
};
PELLARIN_PRINTS_BY_NAME(Opener)

class OpenerTest : public ProgramTest, public ::testing::WithParamInterface<Opener> {};

TEST_P(OpenerTest, ShowsOneWindowAndBringsItBackInPlace) {
  ProvideData();
  const Opener o = GetParam();
  RunProgram([&] {
    Click(o.control());
    forms::Form* window = o.window();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(VisibleWindows().size(), 2u);
    const QPoint place(window->x() + 17, window->y() + 9);
    window->move(place);  // where the user put it
    Click(o.control());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(VisibleWindows().size(), 2u);
    EXPECT_EQ(window->pos(), place);
    // Hidden and shown again, it comes back where it was left, not centred anew.
    window->Hide();
    Click(o.control());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), place);
    // The game is untouched by it.
    ExpectStartState();
  });
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, OpenerTest,
    ::testing::Values(Opener{"HelpButton", []() -> QWidget* { return FindControl<forms::GlyphButton>(*main_window, "HelpButton"); },
                             []() -> forms::Form* { return help_window; }},
                      Opener{"AboutPicture", []() -> QWidget* { return FindControl<forms::ImageView>(*main_window, "AboutPicture"); },
                             []() -> forms::Form* { return about_window; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandlersTest, AboutPictureTakesOnlyLeftClicks) {
  ProvideData();
  RunProgram([] {
    const QPoint centre = FindControl<forms::ImageView>(*main_window, "AboutPicture")->geometry().center();
    ClickAt(main_window, centre, Qt::RightButton);
    ClickAt(main_window, centre, Qt::MiddleButton);
    EXPECT_FALSE(about_window->isVisible());
    ClickAt(main_window, centre, Qt::LeftButton);
    EXPECT_TRUE(about_window->isVisible());
  });
}

TEST_F(HandlersTest, PlayInTheMiddleOfAGameStartsAgain) {
  ProvideData();
  RunProgram([] {
    for (int cell : {18, 35, 52, 62}) ClickCell(cell);
    ASSERT_EQ(main_window->Game().Score(), 4);
    ASSERT_EQ(main_window->ScoreLabel->Caption(), "4");
    Click(FindControl<forms::GlyphButton>(*main_window, "NewGameButton"));
    ExpectStartState();
    for (int k = 2; k <= 64; ++k) EXPECT_EQ(main_window->Game().Visited()[k], 0) << "cell " << k;
    // And again: the same start each time.
    Click(FindControl<forms::GlyphButton>(*main_window, "NewGameButton"));
    ExpectStartState();
  });
}

TEST_F(HandlersTest, ShortGameEndsWithTheLostMessage) {
  ProvideData();
  RunProgram([] {
    for (std::size_t i = 0; i < kShortestGame.size(); ++i) {
      EXPECT_FALSE(end_window->isVisible()) << "the game ended early, after jump " << i;
      ClickCell(kShortestGame[i]);
    }
    EXPECT_EQ(main_window->ScoreLabel->Caption(), "7");
    EXPECT_FALSE(main_window->Overlay.isVisible());
    ASSERT_TRUE(end_window->isVisible());
    EXPECT_EQ(end_window->FinalScoreLabel->Caption(), "7");
    EXPECT_EQ(end_window->HeadlineLabel->Caption(), "No more moves...");
    EXPECT_EQ(end_window->MessageLabel->Caption(), "Try playing again...");
    for (int k = 1; k <= 64; ++k) EXPECT_FALSE(main_window->Board().Image(k).isEnabled()) << "cell " << k;
  });
}

TEST_F(HandlersTest, CompleteTourEndsWithTheWonMessage) {
  ProvideData();
  RunProgram([] {
    const std::vector<int> tour = KnightsTourFromCorner();
    ASSERT_EQ(tour.size(), 64u);
    for (std::size_t i = 1; i < tour.size(); ++i) ClickCell(tour[i]);
    EXPECT_EQ(main_window->Game().Score(), 63);
    EXPECT_EQ(main_window->ScoreLabel->Caption(), "63");
    ASSERT_TRUE(end_window->isVisible());
    EXPECT_EQ(end_window->FinalScoreLabel->Caption(), "63");
    EXPECT_EQ(end_window->HeadlineLabel->Caption(), "Congratulations!");
    EXPECT_EQ(end_window->MessageLabel->Caption(), "You have won the game...");
    // Then a lost game: the window says so, nothing of the won one is left.
    Click(FindControl<forms::GlyphButton>(*main_window, "NewGameButton"));
    EXPECT_TRUE(end_window->isVisible());
    for (int cell : kShortestGame) ClickCell(cell);
    EXPECT_EQ(end_window->FinalScoreLabel->Caption(), "7");
    EXPECT_EQ(end_window->HeadlineLabel->Caption(), "No more moves...");
  });
}

// An error raised in a handler is reported in a box titled with the program's title; the loop goes on.
TEST_F(HandlersTest, ErrorInAHandlerIsReportedUnderTheProgramsTitle) {
  ProvideData();
  std::vector<std::pair<QString, QString>> boxes;
  const int code = RunProgram([&] {
    forms::Application->SetErrorReporter(
        [&](const QString& title, const QString& text) { boxes.emplace_back(title, text); });
    FindControl<forms::GlyphButton>(*main_window, "HelpButton")->SetOnClick([](QObject*) { throw forms::EFOpenError("Cannot open file Readme.txt"); });
    Click(FindControl<forms::GlyphButton>(*main_window, "HelpButton"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Pellarin");
    EXPECT_EQ(boxes[0].second, "Cannot open file Readme.txt");
    // The program goes on as before.
    ClickCell(18);
    EXPECT_EQ(main_window->ScoreLabel->Caption(), "1");
    EXPECT_FALSE(forms::Application->Terminated());
  });
  EXPECT_EQ(code, 0);
}

TEST_F(HandlersTest, MainWindowKeepsTakingInputWithAllWindowsOpen) {
  ProvideData();
  RunProgram([] {
    for (int cell : kShortestGame) ClickCell(cell);
    Click(FindControl<forms::GlyphButton>(*main_window, "HelpButton"));
    Click(FindControl<forms::ImageView>(*main_window, "AboutPicture"));
    ASSERT_TRUE(end_window->isVisible() && help_window->isVisible() && about_window->isVisible());
    // Play leaves the end-of-game window open and the new game takes clicks.
    Click(FindControl<forms::GlyphButton>(*main_window, "NewGameButton"));
    EXPECT_TRUE(end_window->isVisible());
    ExpectStartState();
    ClickCell(11);
    EXPECT_EQ(main_window->Game().Score(), 1);
    EXPECT_EQ(main_window->ScoreLabel->Caption(), "1");
    EXPECT_TRUE(end_window->isVisible() && help_window->isVisible() && about_window->isVisible());
    // Close ends the program with all of them open.
    Click(FindControl<forms::GlyphButton>(*main_window, "CloseButton"));
    EXPECT_TRUE(forms::Application->Terminated());
  });
}

}  // namespace
}  // namespace pellarin::testing
