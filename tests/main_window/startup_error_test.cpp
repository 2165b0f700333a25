// Failed start-ups: the "Application Error" box naming the error's kind and message, what is shown behind it, exit 1.
#include <QApplication>

#include "program_fixture.h"
#include "end_window.h"
#include "help_window.h"
#include "about_window.h"

namespace pellarin::testing {
namespace {

struct BrokenData {
  const char* name;
  std::vector<std::string> files;  // data files copied in
  const char* graphics;            // if set, written as "graphics" instead
  const char* clip;                // if set, written as "pellarin.vid" instead
  const char* kind;                // the error kind the box names
  const char* message;             // the start of the message it gives
  bool main_window_behind;         // the main window (empty board) is shown behind the box
};

class StartupErrorTest : public ProgramTest, public ::testing::WithParamInterface<BrokenData> {};

TEST_P(StartupErrorTest, ReportsInTheBoxAndExitsWithOne) {
  const BrokenData d = GetParam();
  ProvideData(d.files);
  if (d.graphics != nullptr) WriteFile("graphics", d.graphics);
  if (d.clip != nullptr) WriteFile("pellarin.vid", d.clip);
  const int code = RunFailingProgram([&](const QString& title, const QString& text) {
    EXPECT_EQ(title, "Application Error");
    EXPECT_TRUE(text.contains(d.kind)) << text.toStdString();
    EXPECT_TRUE(text.contains(d.message)) << text.toStdString();
    std::vector<QWidget*> shown;
    for (QWidget* w : VisibleWindows()) {
      if (w != QApplication::activeModalWidget()) shown.push_back(w);
    }
    if (d.main_window_behind) {
      ASSERT_NE(Form1, nullptr);
      EXPECT_EQ(shown, std::vector<QWidget*>{Form1});
      // The board is empty: no game was started.
      EXPECT_EQ(Form1->Score(), -1);
      EXPECT_FALSE(Form1->Animate1.isVisible());
      EXPECT_TRUE(Form1->Board().Image(11).Picture().Empty());
      EXPECT_TRUE(Win != nullptr && Help != nullptr && AboutBox != nullptr);
    } else {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(Form1, nullptr);
      EXPECT_EQ(Win, nullptr) << "no other window is created after the main window failed";
    }
  });
  EXPECT_EQ(code, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupErrorTest,
    ::testing::Values(
        BrokenData{"MissingGraphics", {"pellarin.vid"}, nullptr, nullptr, "EFOpenError", "Cannot open file graphics",
                   true},
        BrokenData{"TextAsGraphics", {"pellarin.vid"}, "hello\n", nullptr, "EJPEG", "JPEG error #", true},
        BrokenData{"EmptyGraphics", {"pellarin.vid"}, "", nullptr, "EJPEG", "JPEG error #", true},
        BrokenData{"MissingClip", {"graphics"}, nullptr, nullptr, "Exception", "Cannot open AVI", false},
        BrokenData{"ClipNotAClip", {"graphics"}, nullptr, "RIFF....AVI LIST", "Exception", "Cannot open AVI", false},
        BrokenData{"NothingThere", {}, nullptr, nullptr, "Exception", "Cannot open AVI", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellarin::testing
