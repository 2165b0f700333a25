// End to end: the end-of-game, help and About windows opened from the real main window, which stays usable.
#include <QRect>
#include <QString>
#include <cstdlib>
#include <optional>
#include <thread>

#include "game_fixture.h"
#include "text_reference.h"
#include "game_core.h"
#include "jump_keys.h"
#include "knights_tour.h"
#include "window_layouts.h"
#include "row_name.h"
#include "qt_text.h"

namespace e2e {
namespace {

namespace ui = pellarin::ui;

// Where the end-of-game window's texts lie in its client area, from its layout table: a label's place, with room
// to its right up to `right` and a few pixels below for the substitute fonts, and how it is set.
QRect Room(const ui::Control& label, int right, int below) {
  return QRect(label.left, label.top, right - 3 - label.left, label.height + below);
}
const ui::Control& kHeadlineRow = ui::kEndWindow.Find("HeadlineLabel");
const ui::Control& kSecondLineRow = ui::kEndWindow.Find("MessageLabel");
const ui::Control& kScoreRow = ui::kEndWindow.Find("FinalScoreLabel");
const QRect kHeadline = Room(kHeadlineRow, ui::kEndWindow.Find("PictureFrame").left, 6);
const QRect kSecondLine = Room(kSecondLineRow, ui::kEndWindow.Find("PictureFrame").left, 8);
const QRect kScore = Room(kScoreRow, ui::kEndWindow.Find("ScoreFrame").left + ui::kEndWindow.Find("ScoreFrame").width, 2);
Lettering LetteringOf(const ui::Control& row) { return {"Liberation Sans", row.font.size, row.font.bold}; }
const Lettering kHeadlineFont = LetteringOf(kHeadlineRow);
const Lettering kSecondLineFont = LetteringOf(kSecondLineRow);
const Lettering kScoreFont = LetteringOf(kScoreRow);

// The end-of-game window's message as read off a screenshot of it.
struct Message {
  QString headline, second_line, score;
};
using pellarin::test_support::Q;
const Message kWon{Q(pellarin::texts::kWonMessage.headline), Q(pellarin::texts::kWonMessage.line), "63"};
const Message kLost{Q(pellarin::texts::kLostMessage.headline), Q(pellarin::texts::kLostMessage.line), "7"};

// The real program's end-of-game, help and About windows, placed where the test can see each of them.
class SecondaryWindowsTest : public GameFixture {
 protected:
  // Puts the main window in the top-left corner, out of the way of the others.
  void StartInCorner() {
    StartGame();
    ASSERT_FALSE(MainWindow().empty());
    ASSERT_TRUE(WaitFor(
        [&] {
          session_->Move(main_, 0, 0);
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          const auto g = session_->Geometry(main_);
          return g && g->x < 20 && g->y < 40;
        },
        std::chrono::seconds(15), std::chrono::milliseconds(100)));
    ExpectBoard(BoardModel{});
  }

  // Waits for the one visible window of that name and moves it to (x, y), off the main window.
  std::string Opened(const std::string& name_regex, int x, int y) {
    const auto found = session_->WaitWindow(name_regex);
    EXPECT_TRUE(found.has_value()) << "no window " << name_regex;
    if (!found) return "";
    // The window may still be settling into its first place; move it until it stays where put.
    const bool placed = WaitFor(
        [&] {
          session_->Move(*found, x, y);
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          const auto g = session_->Geometry(*found);
          return g && std::abs(g->x - x) < 20 && std::abs(g->y - y) < 40;
        },
        std::chrono::seconds(15), std::chrono::milliseconds(100));
    EXPECT_TRUE(placed) << name_regex << " does not stay where it was moved";
    return *found;
  }

  // Checks the end-of-game window shows `want` and not `other`.
  void ExpectMessage(const std::string& win, const Message& want, const Message& other) {
    std::vector<std::string> problems;
    const bool ok = WaitFor(
        [&] {
          problems.clear();
          const QImage shot = session_->Shot(win, "end-of-game");
          struct Line {
            const char* what;
            QRect region;
            Lettering font;
            QString want, other;
          };
          const Line lines[] = {{"headline", kHeadline, kHeadlineFont, want.headline, other.headline},
                                {"second line", kSecondLine, kSecondLineFont, want.second_line, other.second_line},
                                {"score", kScore, kScoreFont, want.score, other.score}};
          for (const Line& l : lines) {
            const double match = TextMatch(shot, l.region, l.want, l.font);
            const double wrong = TextMatch(shot, l.region, l.other, l.font);
            if (match < 0.6 || match < wrong + 0.15) {
              problems.push_back(std::string(l.what) + ": \"" + l.want.toStdString() + "\" matches " +
                                 std::to_string(match) + ", \"" + l.other.toStdString() + "\" " +
                                 std::to_string(wrong));
            }
          }
          return problems.empty();
        },
        std::chrono::seconds(10), std::chrono::milliseconds(200));
    if (ok) return;
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    ADD_FAILURE() << "the end-of-game window does not read as expected:" << all;
  }
};

TEST_F(SecondaryWindowsTest, ShortGameEndsLostAndPlayLeavesTheWindowOpen) {
  StartInCorner();
  BoardModel model;
  for (int cell : pellarin::kShortestGame) {
    ClickCell(cell);
    model.path.push_back(cell);
  }
  const std::string win = Opened("^Pellarin - Finished$", 520, 420);
  ASSERT_FALSE(win.empty());
  model.over = true;
  ExpectBoard(model);
  ExpectMessage(win, kLost, kWon);

  ClickAt(kPlayButton);
  ExpectBoard(BoardModel{});
  EXPECT_EQ(session_->Windows("^Pellarin - Finished$").size(), 1u) << "Play closed the end-of-game window";
}

TEST_F(SecondaryWindowsTest, CompleteTourByMouseEndsWonWithTheWholePicture) {
  StartInCorner();
  const std::vector<int> tour = pellarin::KnightsTourFromCorner();
  ASSERT_EQ(tour.size(), 64u);
  for (std::size_t i = 1; i < tour.size(); ++i) ClickCell(tour[i]);
  const std::string win = Opened("^Pellarin - Finished$", 520, 420);
  ASSERT_FALSE(win.empty());
  ExpectBoard(BoardModel{tour, true});
  ExpectMessage(win, kWon, kLost);
}

// A whole tour with the keyboard alone, not one pointer event: each jump the digit the core gives its cell, the
// board read back after each with the keys' digits on it, and the end-of-game window at the end.
TEST_F(SecondaryWindowsTest, CompleteTourByKeysAloneEndsWonWithTheWholePicture) {
  const std::string pointer_before = e2e::Run({"xdotool", "getmouselocation"}, session_->ClientEnv()).out;
  StartInCorner();
  // No key yet: no digit on the board.
  ExpectBoard(BoardModel{});
  // The game played beside the program's: which digit reaches a cell is the game's to say.
  pellarin::Game shadow;
  shadow.FirstGame();
  BoardModel model;
  model.key_marks = true;
  const std::vector<int> tour = pellarin::KnightsTourFromCorner();
  ASSERT_EQ(tour.size(), 64u);
  for (std::size_t i = 1; i < tour.size(); ++i) {
    const int key = pellarin::JumpKeyOf(shadow, tour[i]);
    ASSERT_GE(key, 1) << "cell " << tour[i] << " has no key";
    ASSERT_TRUE(session_->Key(main_, std::string(1, static_cast<char>(pellarin::kFirstJumpKey + key - 1))));
    shadow.CellClick(tour[i]);
    model.path.push_back(tour[i]);
    model.over = shadow.IsOver();
    // The last jump opens the end-of-game window over the board: it is read once that window is out of the way.
    if (!model.over) ExpectBoard(model);
    if (HasFailure()) return;
  }
  ASSERT_TRUE(model.over);
  const std::string win = Opened("^Pellarin - Finished$", 520, 420);
  ASSERT_FALSE(win.empty());
  ExpectBoard(model);
  ExpectMessage(win, kWon, kLost);
  EXPECT_EQ(e2e::Run({"xdotool", "getmouselocation"}, session_->ClientEnv()).out, pointer_before)
      << "the pointer moved";
}

// Ways of opening a secondary window right after start-up.
struct Opening {
  const char* name;
  std::optional<std::string> key;  // a key chord for the main window, or none for a click at `at`
  Point at;
  const char* window;
};
PELLARIN_PRINTS_BY_NAME(Opening)

class OpeningTest : public SecondaryWindowsTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(OpeningTest, OpensTheWindowAndTheGameGoesOn) {
  StartInCorner();
  const Opening o = GetParam();
  if (o.key) {
    ASSERT_TRUE(session_->Key(main_, *o.key)) << "the window never became active for the keys";
  } else {
    ClickAt(o.at);
  }
  ASSERT_FALSE(Opened(o.window, 520, 0).empty());
  ClickCell(18);
  ExpectBoard(BoardModel{{1, 18}});
}

INSTANTIATE_TEST_SUITE_P(Main, OpeningTest,
                         ::testing::Values(Opening{"ReturnOpensHelp", "Return", {}, "^Pellarin - Help$"},
                                           Opening{"SpaceOpensHelp", "space", {}, "^Pellarin - Help$"},
                                           Opening{"AltHelpKeyOpensHelp", "alt+" + KeyOf("HelpButton"), {}, "^Pellarin - Help$"},
                                           Opening{"HelpButton", std::nullopt, kHelpButton, "^Pellarin - Help$"},
                                           Opening{"AboutPicture", std::nullopt, kAboutPicture, "^About$"}),
                         [](const auto& info) { return std::string(info.param.name); });

class PlacementTest;

// A secondary window: its name, and how the player opens it from the main window.
struct Secondary {
  const char* name;
  const char* window;
  void (*open)(PlacementTest&);
};
PELLARIN_PRINTS_BY_NAME(Secondary)

class PlacementTest : public SecondaryWindowsTest, public ::testing::WithParamInterface<Secondary> {
 public:
  void PressOnMain(const std::string& keys) { EXPECT_TRUE(session_->Key(main_, keys)) << "the main window never became active"; }
  void ClickOnMain(Point p) { ClickAt(p); }
  void LoseAGame() {
    ClickAt(kPlayButton);
    for (int cell : pellarin::kShortestGame) ClickCell(cell);
  }
};

TEST_P(PlacementTest, CentredFirstThenKeptWhereTheUserLeftIt) {
  StartInCorner();
  const Secondary s = GetParam();
  s.open(*this);
  const auto window = session_->WaitWindow(s.window);
  ASSERT_TRUE(window.has_value());

  // Centred on the screen the first time, frame and all; above the main window.
  std::optional<WindowGeometry> first;
  ASSERT_TRUE(WaitFor(
      [&] {
        first = session_->Geometry(*window);
        return first && std::abs(first->x + first->width / 2 - 512) <= 8 &&
               std::abs(first->y + first->height / 2 - 384) <= 30;
      },
      std::chrono::seconds(10)))
      << "not centred: at " << (first ? first->x : -1) << ", " << (first ? first->y : -1);
  const Output state = e2e::Run({"xprop", "-id", *window, "_NET_WM_STATE"}, session_->ClientEnv());
  EXPECT_NE(state.out.find("_NET_WM_STATE_ABOVE"), std::string::npos) << state.out;

  // The user moves it, closes it with Enter on its OK button, and it comes back where it was left.
  ASSERT_FALSE(Opened(s.window, 560, 60).empty());
  const auto moved = session_->Geometry(*window);
  ASSERT_TRUE(moved.has_value());
  ASSERT_TRUE(session_->Key(*window, "Return")) << "the window never became active for the keys";
  ASSERT_TRUE(WaitFor([&] { return session_->Windows(s.window).empty(); }, std::chrono::seconds(10)))
      << "Enter did not close it";
  s.open(*this);
  ASSERT_TRUE(session_->WaitWindow(s.window).has_value());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // room for a wrong re-centring to show
  const auto again = session_->Geometry(*window);
  ASSERT_TRUE(again.has_value());
  EXPECT_NEAR(again->x, moved->x, 2);
  EXPECT_NEAR(again->y, moved->y, 2);
}

// The close box's key, Alt+F4, only hides a secondary window; the program goes on.
TEST_P(PlacementTest, AltF4OnlyHidesIt) {
  StartInCorner();
  const Secondary s = GetParam();
  s.open(*this);
  const std::string window = Opened(s.window, 560, 60);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(session_->Key(window, "alt+F4")) << "the window never became active for the keys";
  ASSERT_TRUE(WaitFor([&] { return session_->Windows(s.window).empty(); }, std::chrono::seconds(10)))
      << "Alt+F4 did not close it";
  EXPECT_TRUE(game_.Running());
  ClickAt(kPlayButton);
  ClickCell(11);
  ExpectBoard(BoardModel{{1, 11}});
  s.open(*this);
  EXPECT_TRUE(session_->WaitWindow(s.window).has_value()) << "it does not open again";
}

INSTANTIATE_TEST_SUITE_P(
    Secondary, PlacementTest,
    ::testing::Values(
        Secondary{"Help", "^Pellarin - Help$",
                  [](PlacementTest& t) { t.PressOnMain("alt+" + KeyOf("HelpButton")); }},
        Secondary{"About", "^About$",
                  [](PlacementTest& t) { t.ClickOnMain(kAboutPicture); }},
        Secondary{"EndOfGame", "^Pellarin - Finished$",
                  [](PlacementTest& t) { t.LoseAGame(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecondaryWindowsTest, MainWindowTakesInputWithAllOpenAndAltCEndsEverything) {
  StartInCorner();
  for (int cell : pellarin::kShortestGame) ClickCell(cell);
  ASSERT_FALSE(Opened("^Pellarin - Finished$", 520, 420).empty());
  ClickAt(kHelpButton);
  ASSERT_FALSE(Opened("^Pellarin - Help$", 520, 0).empty());
  ClickAt(kAboutPicture);
  ASSERT_FALSE(Opened("^About$", 0, 440).empty());

  // Each window once only, and the main window plays on under them.
  EXPECT_EQ(session_->Windows("^Pellarin - Finished$").size(), 1u);
  EXPECT_EQ(session_->Windows("^Pellarin - Help$").size(), 1u);
  EXPECT_EQ(session_->Windows("^About$").size(), 1u);
  ClickAt(kPlayButton);
  ExpectBoard(BoardModel{});
  ClickCell(11);
  ExpectBoard(BoardModel{{1, 11}});

  ASSERT_TRUE(session_->Key(main_, "alt+" + KeyOf("CloseButton"))) << "the window never became active for the keys";
  EXPECT_EQ(WaitExit(), 0);
  EXPECT_TRUE(session_->Windows("^Pellarin").empty());
  EXPECT_TRUE(session_->Windows("^About$").empty());
}

}  // namespace
}  // namespace e2e
