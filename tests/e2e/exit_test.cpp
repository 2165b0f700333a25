// End to end: every way of closing the main window ends the program with exit code 0; failed start-ups end with 1,
// telling on standard error what the box tells; a start without a display ends with 1 and says why.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdlib.h>

#include "game_fixture.h"
#include "row_name.h"

namespace e2e {
namespace {

// Ways of closing the main window in the middle of a game.
struct CloseWay {
  const char* name;
  std::optional<std::string> key;  // a key chord as xdotool names it, or none for a click on the Close button
};
PELLARIN_PRINTS_BY_NAME(CloseWay)

class CloseTest : public GameFixture, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseTest, EndsTheProgramWithExitCodeZero) {
  StartGame();
  const std::string main = MainWindow();
  ASSERT_FALSE(main.empty());
  ExpectBoard(BoardModel{});
  ClickCell(18);
  ExpectBoard(BoardModel{{1, 18}});
  if (!GetParam().key) {
    ClickAt(kCloseButton);
  } else {
    ASSERT_TRUE(session_->Key(main, *GetParam().key)) << "the window never became active for the keys";
  }
  EXPECT_EQ(WaitExit(), 0);
  EXPECT_TRUE(session_->Windows("^Pellarin").empty());
}

INSTANTIATE_TEST_SUITE_P(Main, CloseTest,
                         ::testing::Values(CloseWay{"CloseButton", std::nullopt},
                                           CloseWay{"AltCloseKey", "alt+" + KeyOf("CloseButton")},
                                           CloseWay{"CloseKey", KeyOf("CloseButton")}, CloseWay{"AltF4", "alt+F4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Start-ups that fail: which data file is missing, and whether the main window is behind the error box.
struct BrokenStart {
  const char* name;
  std::vector<std::string> files;  // the data files that are there
  const char* bad_graphics;        // if set, the contents written as "graphics"
  bool main_window_shown;
  const char* reason;              // what standard error says went wrong, after the folder
};
PELLARIN_PRINTS_BY_NAME(BrokenStart)

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  ASSERT_TRUE(session_->Key(*box, "Return")) << "the window never became active for the keys";
  EXPECT_EQ(WaitExit(), 1);
  EXPECT_TRUE(session_->Windows("^Pellarin$").empty());
  // The box's words on standard error: its title, and the line naming the folder in full and the reason.
  const std::string err = ReadAll(dir_ + "/pellarin.log");
  EXPECT_NE(err.find("Application Error\nPellarin could not start: "), std::string::npos) << err;
  const std::string line = "In the folder " + std::filesystem::canonical(workdir_).string() + ": " + GetParam().reason;
  EXPECT_NE(err.find(line), std::string::npos) << "expected \"" << line << "\" in:\n" << err;
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupErrorTest,
    ::testing::Values(
        BrokenStart{"MissingGraphics", {"pellarin.vid"}, nullptr, true, "cannot read picture 'graphics': not found"},
        BrokenStart{"GraphicsNotAJpeg", {"pellarin.vid"}, "not a picture\n", true,
                    "picture 'graphics' cannot be decoded: Not a JPEG file"},
        BrokenStart{"MissingClip", {"graphics"}, nullptr, false, "cannot read clip 'pellarin.vid': not found"},
        BrokenStart{"NoDataAtAll", {}, nullptr, false, "cannot read clip 'pellarin.vid': not found"}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts with no display to open: no DISPLAY at all, and one where no X server listens.
struct NoDisplay {
  const char* name;
  bool set;            // DISPLAY names a display (that nothing serves) rather than being unset
  const char* words;   // what standard error says
};
PELLARIN_PRINTS_BY_NAME(NoDisplay)

class NoDisplayTest : public ::testing::TestWithParam<NoDisplay> {};

TEST_P(NoDisplayTest, SaysSoOnStandardErrorAndExitsWithOne) {
  namespace fs = std::filesystem;
  const pellarin::test_support::ScratchDir scratch("nodisplay");
  const std::string dir = scratch.path().string();
  for (const char* name : {"graphics", "pellarin.vid"})
    fs::copy_file(fs::path(PELLARIN_DATA_DIR) / name, fs::path(dir) / name);
  // A display number with neither a socket nor a lock file: no server there.
  int number = 4242;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
         fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
    ++number;
  const Env env{{"DISPLAY", GetParam().set ? ":" + std::to_string(number) : ""},
                {"QT_QPA_PLATFORM", ""}, {"WAYLAND_DISPLAY", ""}};
  Child game = Child::Start({PELLARIN_EXE}, env, dir, dir + "/pellarin.log");
  ASSERT_GT(game.Pid(), 0);
  const auto code = game.Wait(std::chrono::seconds(20));
  const std::string err = ReadAll(dir + "/pellarin.log");
  EXPECT_EQ(code, 1) << "not the exit code of a program that ended itself (134 is abort); it said:\n" << err;
  EXPECT_NE(err.find(GetParam().words), std::string::npos) << err;
  EXPECT_NE(err.find("needs a graphical desktop"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Startup, NoDisplayTest,
                         ::testing::Values(NoDisplay{"Unset", false, "pellarin: no display to open: DISPLAY is not set"},
                                           NoDisplay{"NobodyThere", true, "pellarin: no display to open: cannot open the display \":"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
