// End to end: every way of closing the main window ends the program with exit code 0; failed start-ups end with 1.
#include <filesystem>
#include <fstream>

#include "game_fixture.h"

namespace e2e {
namespace {

// Ways of closing the main window in the middle of a game.
struct CloseWay {
  const char* name;
  const char* key;  // a key chord, or null for a click on the Close button
};

class CloseTest : public GameFixture, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseTest, EndsTheProgramWithExitCodeZero) {
  StartGame();
  const std::string main = MainWindow();
  ASSERT_FALSE(main.empty());
  ExpectBoard(BoardModel{});
  ClickCell(18);
  ExpectBoard(BoardModel{{1, 18}});
  if (GetParam().key == nullptr) {
    ClickAt(kCloseButton);
  } else {
    session_->Key(main, GetParam().key);
  }
  EXPECT_EQ(WaitExit(), 0);
  EXPECT_TRUE(session_->Windows("^Pellarin").empty());
}

INSTANTIATE_TEST_SUITE_P(Main, CloseTest,
                         ::testing::Values(CloseWay{"CloseButton", nullptr}, CloseWay{"AltC", "alt+c"},
                                           CloseWay{"BareC", "c"}, CloseWay{"AltF4", "alt+F4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Start-ups that fail: which data file is missing, and whether the main window is behind the error box.
struct BrokenStart {
  const char* name;
  std::vector<std::string> files;  // the data files that are there
  const char* bad_graphics;        // if set, the contents written as "graphics"
  bool main_window_shown;
};

class StartupErrorTest : public GameFixture, public ::testing::WithParamInterface<BrokenStart> {};

TEST_P(StartupErrorTest, ShowsTheErrorBoxThenExitsWithOne) {
  if (GetParam().bad_graphics != nullptr) {
    std::ofstream(workdir_ + "/graphics") << GetParam().bad_graphics;
  }
  StartGame(GetParam().files);
  const auto box = session_->WaitWindow("^Application Error$", std::chrono::seconds(40));
  if (!box) Diagnose();
  ASSERT_TRUE(box.has_value()) << "no Application Error box";
  const auto shot = session_->Shot(*box, "error-box");
  EXPECT_FALSE(shot.isNull());
  EXPECT_EQ(session_->Windows("^Pellarin$").size(), GetParam().main_window_shown ? 1u : 0u);
  EXPECT_TRUE(game_.Running()) << "the program should wait for the box to be dismissed";
  session_->Key(*box, "Return");
  EXPECT_EQ(WaitExit(), 1);
  EXPECT_TRUE(session_->Windows("^Pellarin$").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupErrorTest,
    ::testing::Values(BrokenStart{"MissingGraphics", {"pellarin.vid"}, nullptr, true},
                      BrokenStart{"GraphicsNotAJpeg", {"pellarin.vid"}, "not a picture\n", true},
                      BrokenStart{"MissingClip", {"graphics"}, nullptr, false},
                      BrokenStart{"NoDataAtAll", {}, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
