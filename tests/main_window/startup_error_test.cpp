// Failed start-ups: the "Application Error" box naming the error's kind and message, then the folder and the reason,
// then why that folder; the same text on standard error, what is shown behind the box, exit 1. Folders with names
// that would spoil the box or a terminal: escaped, and a long one shortened in the box and whole on standard error.
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "program_fixture.h"
#include "end_window.h"
#include "help_window.h"
#include "about_window.h"
#include "row_name.h"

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
PELLARIN_PRINTS_BY_NAME(BrokenData)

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
    // First a sentence with the message and the kind; then one line with the folder and what went wrong
    // there; then why that folder was read.
    const QStringList parts = text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(parts.size(), 3) << text.toStdString();
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral("Pellarin could not start: ") + QString::fromLatin1(d.message)))
        << text.toStdString();
    EXPECT_TRUE(parts[0].endsWith(QStringLiteral(" (error kind %1).").arg(QString::fromLatin1(d.kind))))
        << text.toStdString();
    EXPECT_TRUE(parts[1].startsWith(QStringLiteral("In the folder ") + folder + QStringLiteral(": ")))
        << text.toStdString();
    EXPECT_TRUE(parts[1].mid(QStringLiteral("In the folder ").size() + folder.size() + 2)
                    .startsWith(QString::fromUtf8(d.reason)))
        << text.toStdString();
    EXPECT_FALSE(parts[1].contains(QLatin1Char('\n'))) << "the detail is one line";
    EXPECT_EQ(parts[2], QStringLiteral("Pellarin reads its files from the folder it was started in."));
    std::vector<QWidget*> shown;
    for (QWidget* w : VisibleWindows()) {
      if (w != QApplication::activeModalWidget()) shown.push_back(w);
    }
    if (d.main_window_behind) {
      ASSERT_NE(main_window, nullptr);
      EXPECT_EQ(shown, std::vector<QWidget*>{main_window});
      // The board is empty: no game was started.
      EXPECT_EQ(main_window->Game().Score(), -1);
      EXPECT_FALSE(main_window->Overlay.isVisible());
      EXPECT_TRUE(main_window->Board().Image(11).Picture().Empty());
      EXPECT_TRUE(end_window != nullptr && help_window != nullptr && about_window != nullptr);
    } else {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(main_window, nullptr);
      EXPECT_EQ(end_window, nullptr) << "no other window is created after the main window failed";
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

// Folder names (and the launcher's reason) that would spoil the box or a terminal if shown as they are.
struct HostileName {
  const char* name;
  std::string folder;  // the last part of the working folder's name
  std::string reason;  // PELLARIN_FOLDER_REASON, if not empty
  // What the box and standard error show of the folder's name instead of the raw bytes.
  std::string escaped;
  bool long_name;      // in parts of 200 characters: shortened in the box, whole on standard error
};
PELLARIN_PRINTS_BY_NAME(HostileName)

class HostileNameTest : public ProgramTest, public ::testing::WithParamInterface<HostileName> {};

// The bytes no box text or standard error may hold: C0 controls (line breaks aside), DEL, C1 controls and the
// bidirectional controls, in UTF-8.
bool HoldsControls(const std::string& text) {
  const std::string bidi[] = {"\u061c", "\u200e", "\u200f", "\u202a", "\u202b", "\u202c", "\u202d", "\u202e",
                              "\u2066", "\u2067", "\u2068", "\u2069"};
  for (const std::string& b : bidi)
    if (text.find(b) != std::string::npos) return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7f) return true;
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9f)
      return true;
  }
  return false;
}

TEST_P(HostileNameTest, NamesAreEscapedAndALongOneShortenedInTheBox) {
  namespace fs = std::filesystem;
  const HostileName d = GetParam();
  // A folder inside the scratch folder, entered step by step: a long name may be longer than a path may be.
  std::vector<std::string> parts;
  for (std::size_t at = 0; at < d.folder.size(); at += 200) {
    parts.push_back(d.folder.substr(at, 200));
    fs::create_directory(parts.back());
    fs::current_path(parts.back());
  }
  // No data at all: the clip is looked for first, and the box names this folder.
  if (!d.reason.empty()) setenv("PELLARIN_FOLDER_REASON", d.reason.c_str(), 1);
  QString box_text;
  ::testing::internal::CaptureStderr();
  const int code = RunFailingProgram([&](const QString&, const QString& text) { box_text = text; });
  const std::string err = ::testing::internal::GetCapturedStderr();
  unsetenv("PELLARIN_FOLDER_REASON");
  const std::string whole = fs::current_path().string();
  // Back up and out by relative names: the whole path may be longer than a path may be.
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    fs::current_path("..");
    fs::remove(*part);
  }
  EXPECT_EQ(code, 1);
  const std::string box = box_text.toStdString();
  EXPECT_FALSE(HoldsControls(box)) << box;
  EXPECT_FALSE(HoldsControls(err)) << err;
  EXPECT_NE(box.find("cannot read clip 'pellarin.vid': not found"), std::string::npos) << box;
  EXPECT_NE(err.find(d.escaped), std::string::npos) << "standard error shows the name escaped: " << err;
  if (d.long_name) {
    EXPECT_EQ(box.find(d.escaped), std::string::npos) << "the box shortens a long name";
    EXPECT_NE(box.find("\u2026"), std::string::npos) << box;
    EXPECT_LT(box_text.size(), 700) << box;
    EXPECT_NE(err.find("In the folder " + whole + ": "), std::string::npos) << "standard error has the whole path";
  } else {
    EXPECT_NE(box.find(d.escaped), std::string::npos) << "the box shows the name escaped: " << box;
  }
  if (!d.reason.empty()) {
    EXPECT_NE(box.find("Pellarin played this folder because "), std::string::npos) << box;
    EXPECT_EQ(box.find(d.reason), std::string::npos) << "the reason as given holds controls";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileNameTest,
    ::testing::Values(
        HostileName{"RightToLeftOverride", "photo\u202egpj.exe", {}, "photo\\u202egpj.exe", false},
        HostileName{"IsolatesAndMarks", "a\u2067b\u2069c\u200fd\u061ce", {}, "a\\u2067b\\u2069c\\u200fd\\u061ce", false},
        HostileName{"TerminalEscapes", "x\x1b[2J\x1b]0;owned\x07y", {}, "x\\x1b[2J\\x1b]0;owned\\x07y", false},
        HostileName{"LineBreakAndC1", "one\ntwo\u009bthree\x7f", {}, "one\\x0atwo\\x9bthree\\x7f", false},
        HostileName{"NotUtf8", "bad\xff\xfename", {}, "bad\\xff\\xfename", false},
        HostileName{"ReasonWithEscapes", "plain", "the game was started \x1b[31min red\u202e", "plain", false},
        HostileName{"ThirtyKilobytes", std::string(30000, 'd'), {}, std::string(200, 'd'), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellarin::testing
