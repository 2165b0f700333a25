// Failed start-ups: the "Application Error" box naming the error's kind and message, then the folder and the reason,
// the same text on standard error, what is shown behind the box, exit 1.
#include <QApplication>
#include <QImage>
#include <filesystem>
#include <unistd.h>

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
  const char* reason;              // what the line after the message says of the file, after the folder
  const char* make = nullptr;      // if set, how the working directory is spoilt further (see Spoil)
};

// The spoilers a row may name: a folder where a file should be, an unreadable file, a picture too small.
void Spoil(const std::string& how) {
  namespace fs = std::filesystem;
  if (how == "graphics-folder") {
    fs::create_directory("graphics");
  } else if (how == "graphics-unreadable") {
    fs::permissions("graphics", fs::perms::none);
  } else if (how == "graphics-tiny") {
    QImage tiny(8, 8, QImage::Format_RGB32);
    tiny.fill(Qt::gray);
    ASSERT_TRUE(tiny.save("graphics", "JPEG"));
  } else {
    FAIL() << "no spoiler " << how;
  }
}

class StartupErrorTest : public ProgramTest, public ::testing::WithParamInterface<BrokenData> {};

TEST_P(StartupErrorTest, ReportsInTheBoxAndExitsWithOne) {
  const BrokenData d = GetParam();
  if (d.make != nullptr && std::string(d.make) == "graphics-unreadable" && geteuid() == 0)
    GTEST_SKIP() << "root reads any file: make test-unprivileged runs this row as nobody";
  ProvideData(d.files);
  if (d.graphics != nullptr) WriteFile("graphics", d.graphics);
  if (d.clip != nullptr) WriteFile("pellarin.vid", d.clip);
  if (d.make != nullptr) Spoil(d.make);
  // The folder as the program names it: the working directory, in full.
  const QString folder = QString::fromStdString(std::filesystem::current_path().string());
  QString box_text;
  ::testing::internal::CaptureStderr();
  const int code = RunFailingProgram([&](const QString& title, const QString& text) {
    box_text = text;
    EXPECT_EQ(title, "Application Error");
    // First the kind and the message, as ever; then one line with the folder and what went wrong there.
    const QStringList parts = text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(parts.size(), 3) << text.toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("Exception %1.").arg(QString::fromLatin1(d.kind)));
    EXPECT_TRUE(parts[1].startsWith(QString::fromLatin1(d.message))) << text.toStdString();
    EXPECT_TRUE(parts[2].startsWith(QStringLiteral("In the folder ") + folder + QStringLiteral(": ")))
        << text.toStdString();
    EXPECT_TRUE(parts[2].mid(QStringLiteral("In the folder ").size() + folder.size() + 2)
                    .startsWith(QString::fromUtf8(d.reason)))
        << text.toStdString();
    EXPECT_FALSE(parts[2].contains(QLatin1Char('\n'))) << "the detail is one line";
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
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  ASSERT_FALSE(box_text.isEmpty()) << "no box";
  EXPECT_NE(err.find("Application Error\n" + box_text.toStdString() + "\n"), std::string::npos)
      << "standard error should carry the box's title and text; it has:\n" << err;
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupErrorTest,
    ::testing::Values(
        BrokenData{"MissingGraphics", {"pellarin.vid"}, nullptr, nullptr, "EFOpenError", "Cannot open file graphics",
                   true, "cannot read picture 'graphics': not found"},
        BrokenData{"GraphicsAFolder", {"pellarin.vid"}, nullptr, nullptr, "EFOpenError", "Cannot open file graphics",
                   true, "cannot read picture 'graphics': a folder, not a file", "graphics-folder"},
        BrokenData{"GraphicsUnreadable", kAllDataFiles, nullptr, nullptr, "EFOpenError", "Cannot open file graphics",
                   true, "cannot read picture 'graphics': permission denied", "graphics-unreadable"},
        BrokenData{"TextAsGraphics", {"pellarin.vid"}, "hello\n", nullptr, "EJPEG", "JPEG error #", true,
                   "picture 'graphics' cannot be decoded: Not a JPEG file"},
        BrokenData{"EmptyGraphics", {"pellarin.vid"}, "", nullptr, "EJPEG", "JPEG error #", true,
                   "picture 'graphics' cannot be decoded: Empty input file"},
        BrokenData{"GraphicsSmallerThanATile", {"pellarin.vid"}, nullptr, nullptr, "EInvalidOperation",
                   "Invalid image size", true, "picture 'graphics' is 8 x 8 pixels, smaller than one tile of 40 x 40",
                   "graphics-tiny"},
        BrokenData{"MissingClip", {"graphics"}, nullptr, nullptr, "Exception", "Cannot open AVI", false,
                   "cannot read clip 'pellarin.vid': not found"},
        BrokenData{"ClipNotAClip", {"graphics"}, nullptr, "RIFF....AVI LIST", "Exception", "Cannot open AVI", false,
                   "clip 'pellarin.vid': "},
        BrokenData{"NothingThere", {}, nullptr, nullptr, "Exception", "Cannot open AVI", false,
                   "cannot read clip 'pellarin.vid': not found"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellarin::testing
