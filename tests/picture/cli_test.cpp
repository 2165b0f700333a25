// pellarin-picture's command line: exit codes, messages, and what it leaves on disk for each kind of call.
#include <algorithm>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "jpeg_decode.h"
#include "support.h"

namespace pellarin::picture::test {

using Rgb = test_support::DecodedJpeg;
using test_support::DecodeJpegFile;
namespace {

// What the output name holds after the run.
enum class Result {
  kNothing,    // no file by that name
  // For the dangling link this means that the link itself still stands and still points at the
  // same missing name, as it has no bytes to compare.
  kUntouched,  // the file that was there before, byte for byte
  kStrip,      // a new 2640 x 40 JPEG
};

// One command line with the folder state it starts from and what must hold afterwards. SetUp
// builds the folder from `setup`, and the test body then runs `args` and checks the other fields.
struct CliCase {
  const char* name;
  std::vector<std::string> args;
  // Set-up before the run, in the scratch folder that is also the working directory.
  enum Setup { kNone, kOldGraphics, kGraphicsDir, kDanglingLink, kBigPhotos } setup = kNone;
  int exit_code;
  const char* message;        // part of stderr (or stdout when exit code is 0 and stderr must stay empty)
  // For a refusal this may be a parent of the name given to the tool: OutputFolderMissing asks for
  // 'no/such/graphics' but checks 'no', so creating even the first missing folder fails the test.
  const char* output;         // the name whose content is checked afterwards
  // Besides choosing the check on `output`, this steers SetUp (an old file inside 'mine' only for
  // kUntouched) and the leftover check (only kStrip may add a name).
  Result result;
  std::vector<std::string> env = {};  // extra environment of the run
};

// This text is no JPEG, so a forced run passes the kStrip check only if the file was really
// replaced.
const std::string kOld = "an older file the tool must not touch";

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CliCase.
// Without it a failure would show the parameter as raw bytes instead of the case's name.
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class CliTest : public testing::TestWithParam<CliCase> {
 protected:
  void SetUp() override {
    WriteJpeg(dir_ / "faces.jpg", FacesStrip());
    WritePng(dir_ / "photo.png", Gradient{300, 200}.Render());
    // The next three pictures sit around the 64 x 64 minimum: one pixel short both ways, short in
    // height alone, and exactly on it. A check of the width only, or of the total pixel count,
    // would let 500 x 63 through.
    WritePng(dir_ / "tiny.png", Gradient{63, 63}.Render());
    WritePng(dir_ / "thin.png", Gradient{500, 63}.Render());
    WritePng(dir_ / "least.png", Gradient{64, 64}.Render());
    // The refusal in FacesTooNarrow quotes this crop's size, 79 x 40, so the two must change
    // together.
    WritePng(dir_ / "narrow-faces.png", FacesStrip().copy(0, 0, 79, 40));
    WriteText(dir_ / "notes.txt", "not a picture\n");
    WriteText(dir_ / "empty.png", "");
    // OutputUnderAFile uses this regular file as if it were a folder, which the system reports as
    // "Not a directory".
    WriteText(dir_ / "a-file", "x");
    switch (GetParam().setup) {
      case CliCase::kNone: break;
      case CliCase::kOldGraphics: WriteText(dir_ / "graphics", kOld); break;
      case CliCase::kGraphicsDir:
        fs::create_directory(dir_ / "mine");
        // The same set-up serves runs that write into 'mine' and the run that must find its
        // 'graphics' taken. The expected result tells them apart.
        if (GetParam().result == Result::kUntouched) WriteText(dir_ / "mine" / "graphics", kOld);
        break;
      // Nothing creates 'nowhere', so a check that follows the link would see no file here, yet
      // the tool must still refuse the name.
      case CliCase::kDanglingLink: fs::create_symlink("nowhere", dir_ / "graphics"); break;
      case CliCase::kBigPhotos: {
        const QImage big = Gradient{4000, 3000}.Render();
        WriteJpeg(dir_ / "big.jpg", big);
        WritePng(dir_ / "big.png", big);
        break;
      }
    }
    // Taken last, so that every input and old file made above counts as already there. Anything
    // written after this line would be reported as a stray file.
    before_ = dir_.Names();
  }

  ScratchDir dir_;
  std::vector<std::string> before_;
};

TEST_P(CliTest, ExitCodeMessageAndFiles) {
  const CliCase& c = GetParam();
  const Outcome run = RunTool(c.args, dir_.path(), c.env);
  EXPECT_EQ(run.exit_code, c.exit_code) << "stderr: " << run.err;
  if (c.exit_code == 0) {
    EXPECT_EQ(run.err, "");
    // An empty message is found at position 0 in any text, so cases with "" check only the exit
    // code and the silent stderr.
    EXPECT_NE(run.out.find(c.message), std::string::npos) << "stdout: " << run.out;
  } else {
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(run.err.rfind("pellarin-picture: ", 0), 0u) << "stderr: " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << "stderr: " << run.err;
    EXPECT_EQ(run.out, "");
  }

  const fs::path output = dir_ / c.output;
  switch (c.result) {
    case Result::kNothing:
      // symlink_status does not follow links, so even a dangling link left under this name counts
      // as something written. A path below a regular file, such as 'a-file/graphics', is reported
      // as not found rather than throwing.
      EXPECT_FALSE(fs::exists(fs::symlink_status(output))) << c.output;
      break;
    case Result::kUntouched:
      // Reading through the link would fail for want of a target, so the link and its stored text
      // are compared instead.
      if (c.setup == CliCase::kDanglingLink) {
        EXPECT_TRUE(fs::is_symlink(output));
        EXPECT_EQ(fs::read_symlink(output), "nowhere");
      } else {
        EXPECT_EQ(ReadBytes(output), kOld);
      }
      break;
    case Result::kStrip: {
      const Rgb strip = DecodeJpegFile(output);
      EXPECT_EQ(strip.width, 2640);
      EXPECT_EQ(strip.height, 40);
      break;
    }
  }
  // A failed run leaves no half-written or temporary file behind, and no run adds stray files.
  std::vector<std::string> after = dir_.Names();
  // The first part of the path is what can appear in the scratch folder itself: 'mine/graphics'
  // gives 'mine', 'graphics' stays as it is.
  const std::string top = fs::path(c.output).begin()->string();
  // A new 'graphics' is taken out of the list before comparing. If the name was there before, as
  // in ForceReplaces or with 'mine', it stays in, since both lists must hold it.
  if (c.result == Result::kStrip && std::find(before_.begin(), before_.end(), top) == before_.end())
    std::erase(after, top);
  EXPECT_EQ(after, before_);
}

// With the clip already beside it, the folder needs nothing more and the tool says nothing of it.
TEST(CliFolder, WithItsClipNeedsNothingMore) {
  const ScratchDir dir;
  WriteJpeg(dir / "faces.jpg", FacesStrip());
  WritePng(dir / "photo.png", Gradient{300, 200}.Render());
  fs::create_directory(dir / "mine");
  // Placeholder text is enough here: the run is expected to stay quiet without a playable clip.
  WriteText(dir / "mine" / "pellarin.vid", "a clip");
  const Outcome run = RunTool({"--faces", "faces.jpg", "photo.png", "mine"}, dir.path(), {});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // A CliCase can only demand text that is present, so this absence has its own test. The words
  // are part of the message in FolderWithoutClipToldWhatItNeeds. Reword both together, or this
  // check would pass whatever the tool says.
  EXPECT_EQ(run.out.find("now holds a picture"), std::string::npos) << run.out;
}

// Naming the faces keeps these runs from looking for them in ./graphics, which in several cases is
// the old file or the output. It must be defined above kCliCases, whose initialisers copy it.
const std::vector<std::string> kFaces = {"--faces", "faces.jpg"};

// `head` is a copy, so kFaces stays unchanged: With(kFaces, {"photo.png", "mine"}) gives --faces
// faces.jpg photo.png mine.
std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Values follow the field order of CliCase: name, arguments, set-up, exit code, message, output
// name, result and, where needed, environment.
const CliCase kCliCases[] = {
    // Usage errors: exit code 2 and the usage text.
    {"NoArguments", {}, CliCase::kNone, 2, "usage: pellarin-picture", "graphics", Result::kNothing},
    {"OnlyOptions", kFaces, CliCase::kNone, 2, "an input picture is needed", "graphics", Result::kNothing},
    {"ThreeNames", With(kFaces, {"photo.png", "graphics", "more"}), CliCase::kNone, 2, "too many", "graphics",
     Result::kNothing},
    {"UnknownOption", {"--quality", "photo.png", "graphics"}, CliCase::kNone, 2, "unknown option --quality",
     "graphics", Result::kNothing},
    {"FacesWithoutFile", {"photo.png", "graphics", "--faces"}, CliCase::kNone, 2, "--faces needs a file name",
     "graphics", Result::kNothing},
    // Runs that work.
    {"NewFile", With(kFaces, {"photo.png", "graphics"}), CliCase::kNone, 0, "", "graphics", Result::kStrip},
    {"SmallestAllowedSize", With(kFaces, {"least.png", "graphics"}), CliCase::kNone, 0, "", "graphics",
     Result::kStrip},
    {"ForceReplaces", With(kFaces, {"--force", "photo.png", "graphics"}), CliCase::kOldGraphics, 0, "",
     "graphics", Result::kStrip},
    {"ShortForceAfterNames", With(kFaces, {"photo.png", "graphics", "-f"}), CliCase::kOldGraphics, 0, "",
     "graphics", Result::kStrip},
    {"DirectoryGetsGraphicsInside", With(kFaces, {"photo.png", "mine"}), CliCase::kGraphicsDir, 0, "",
     "mine/graphics", Result::kStrip},
    // A folder the game cannot play yet: the picture is written, and the tool says what else the folder needs.
    {"FolderWithoutClipToldWhatItNeeds", With(kFaces, {"photo.png", "mine"}), CliCase::kGraphicsDir, 0,
     "now holds a picture but not the game's clip 'pellarin.vid', and Pellarin plays a folder only with both",
     "mine/graphics", Result::kStrip},
    {"DashDashEndsOptions", With(kFaces, {"--", "photo.png", "--force"}), CliCase::kNone, 0, "", "--force",
     Result::kStrip},
    // 4000 x 3000 takes 48 MB decoded in full: over a 16 MB limit, a JPEG is decoded at a quarter size.
    {"BigJpegDecodedSmallerWithinLimit", With(kFaces, {"big.jpg", "graphics"}), CliCase::kBigPhotos, 0, "",
     "graphics", Result::kStrip, {"QT_IMAGEIO_MAXALLOC=16"}},
    {"Help", {"--help"}, CliCase::kNone, 0, "usage: pellarin-picture", "graphics", Result::kNothing},
    {"Version", {"--version"}, CliCase::kNone, 0, "pellarin-picture 1.0", "graphics", Result::kNothing},
    // Refusals: exit code 1, nothing written.
    {"ExistingFileKept", With(kFaces, {"photo.png", "graphics"}), CliCase::kOldGraphics, 1,
     "'graphics' already exists; give --force", "graphics", Result::kUntouched},
    {"ExistingFileInDirectoryKept", With(kFaces, {"photo.png", "mine"}), CliCase::kGraphicsDir, 1,
     "already exists", "mine/graphics", Result::kUntouched},
    {"DanglingLinkKept", With(kFaces, {"photo.png", "graphics"}), CliCase::kDanglingLink, 1, "already exists",
     "graphics", Result::kUntouched},
    {"MissingInput", With(kFaces, {"nothere.png", "graphics"}), CliCase::kNone, 1,
     "cannot read 'nothere.png': not found", "graphics", Result::kNothing},
    {"TextInput", With(kFaces, {"notes.txt", "graphics"}), CliCase::kNone, 1, "cannot read 'notes.txt'",
     "graphics", Result::kNothing},
    {"EmptyInput", With(kFaces, {"empty.png", "graphics"}), CliCase::kNone, 1, "cannot read 'empty.png'",
     "graphics", Result::kNothing},
    {"DirectoryInput", With(kFaces, {".", "graphics"}), CliCase::kNone, 1, "cannot read '.': a folder, not a file",
     "graphics", Result::kNothing},
    {"BigPngOverLimitNamed", With(kFaces, {"big.png", "graphics"}), CliCase::kBigPhotos, 1,
     "cannot read 'big.png': at 4000 x 3000 pixels it is larger than the 16 megabytes a picture may take",
     "graphics", Result::kNothing, {"QT_IMAGEIO_MAXALLOC=16"}},
    {"TooSmall", With(kFaces, {"tiny.png", "graphics"}), CliCase::kNone, 1,
     "'tiny.png' is 63 x 63 pixels; the picture needs at least 64 x 64", "graphics", Result::kNothing},
    {"TooThin", With(kFaces, {"thin.png", "graphics"}), CliCase::kNone, 1, "is 500 x 63 pixels", "graphics",
     Result::kNothing},
    {"MissingFaces", {"--faces", "gone.jpg", "photo.png", "graphics"}, CliCase::kNone, 1,
     "faces file: cannot read 'gone.jpg'", "graphics", Result::kNothing},
    {"FacesNotAPicture", {"--faces=notes.txt", "photo.png", "graphics"}, CliCase::kNone, 1,
     "faces file: cannot read 'notes.txt'", "graphics", Result::kNothing},
    {"FacesTooNarrow", {"--faces", "narrow-faces.png", "photo.png", "graphics"}, CliCase::kNone, 1,
     "'narrow-faces.png' is 79 x 40 pixels", "graphics", Result::kNothing},
    {"OutputFolderMissing", With(kFaces, {"photo.png", "no/such/graphics"}), CliCase::kNone, 1,
     "cannot write 'no/such/graphics': No such file or directory", "no", Result::kNothing},
    {"OutputUnderAFile", With(kFaces, {"photo.png", "a-file/graphics"}), CliCase::kNone, 1,
     "cannot write 'a-file/graphics': Not a directory", "a-file/graphics", Result::kNothing},
};

// The case name becomes the end of the test's name, as in
// Calls/CliTest.ExitCodeMessageAndFiles/NewFile. GoogleTest therefore needs each one to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Calls, CliTest, testing::ValuesIn(kCliCases),
                         [](const testing::TestParamInfo<CliCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellarin::picture::test
