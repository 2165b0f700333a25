// pellarin-picture's words and traces: every name it prints escaped as the game escapes names (control
// characters and bytes that are not UTF-8 shown as escapes, never sent to the terminal), and a run that changes
// nothing leaving nothing behind: no folder made for the player's folder, no lock file, which also goes with the
// folder --remove takes away.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error_texts.h"
#include "shown_text.h"
#include "player_files.h"
#include "run.h"
#include "support.h"

namespace pellarin::picture::test {
namespace {

// A name that would colour the terminal, ring its bell and start a line of its own, with a byte that is not UTF-8.
const std::string kHostileName = "evil\x1b[31m\a\nname\xff";
const std::string kShownName = pellarin::ui::ShownText(kHostileName, pellarin::ui::TextUse::kTerminal);

// Runs the tool in-process in a scratch folder (the working directory) holding photo.png, notes.txt and the game's
// installed faces and clip in share/.
class ToolRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
    fs::create_directories(dir_ / "share");
    WriteJpeg(dir_ / "share" / "graphics", FacesStrip());
    WriteText(dir_ / "share" / "pellarin.vid", "the game's clip");
    WritePng(dir_ / "photo.png", Gradient{300, 200}.Render());
    WriteText(dir_ / "notes.txt", "not a picture\n");
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(old_cwd_), 0); }

  int Run(const std::vector<std::string>& args, const fs::path& player_folder) {
    out_.str("");
    err_.str("");
    return pellarin::picture::Run(args, Places{dir_ / "share", player_folder}, out_, err_);
  }

  ScratchDir dir_;
  std::ostringstream out_, err_;
  char old_cwd_[4096];
};

struct NameCase {
  const char* name;
  std::function<void(const fs::path& dir)> setup;
  std::vector<std::string> args;
  bool in_players_folder;  // the player's folder is named by the hostile name
  int exit_code;
  std::string says;        // with the shown name at '@'
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NamesOnATerminal : public ToolRun, public testing::WithParamInterface<NameCase> {};

TEST_P(NamesOnATerminal, AreShownEscaped) {
  const NameCase& c = GetParam();
  if (c.setup) c.setup(dir_.path());
  const fs::path folder = c.in_players_folder ? dir_ / kHostileName / "pellarin" : dir_ / "data" / "pellarin";
  EXPECT_EQ(Run(c.args, folder), c.exit_code) << err_.str();
  const std::string said = out_.str() + err_.str();
  std::string says = c.says;
  if (const auto at = says.find('@'); at != std::string::npos) says.replace(at, 1, kShownName);
  EXPECT_NE(said.find(says), std::string::npos) << said;
  // Nothing of the name reaches the terminal raw: no control character but the lines' own ends, and no line
  // begun by the name.
  EXPECT_EQ(std::count_if(said.begin(), said.end(),
                          [](char ch) { return (static_cast<unsigned char>(ch) < 0x20 && ch != '\n') || ch == 0x7F; }),
            0)
      << said;
  EXPECT_EQ(said.find("name\xff"), std::string::npos) << said;
  EXPECT_EQ(said.find("\nname"), std::string::npos) << said;
}

const NameCase kNameCases[] = {
    {"PhotoThatIsNoPicture", [](const fs::path& dir) { WriteText(dir / kHostileName, "text"); }, {kHostileName},
     false, 1, "cannot read '@': not a JPEG or PNG picture"},
    {"OutputThatExists", [](const fs::path& dir) { WriteText(dir / kHostileName, "text"); },
     {"photo.png", kHostileName}, false, 1, "'@' already exists; give --force to replace it"},
    {"FolderWithoutTheClip", [](const fs::path& dir) { fs::create_directory(dir / kHostileName); },
     {"photo.png", kHostileName}, false, 0, "@' now holds a picture"},
    {"PicturePutInThePlayersFolder", {}, {"photo.png"}, true, 0, "@/pellarin/graphics': start Pellarin"},
    {"PlayersFolderInTheHelp", {}, {"--help"}, true, 0, "@/pellarin\n"},
    {"PlayersFolderEmptied", {}, {"--remove"}, true, 0, "@/pellarin'; Pellarin shows its own picture"},
    {"UnknownOption", {}, {"--" + kHostileName}, false, 2, "unknown option --@"},
};

INSTANTIATE_TEST_SUITE_P(Messages, NamesOnATerminal, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// What the parent of the player's folder holds, by name; "(none)" when it is not there.
std::vector<std::string> Holds(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) return {"(none)"};
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct TraceCase {
  const char* name;
  std::vector<std::vector<std::string>> runs;  // run in turn; the last one's exit code is checked
  int exit_code;
  std::vector<std::string> data_holds;         // what the folder holding the player's folder holds afterwards
};

void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }

class LeavesNothingBehind : public ToolRun, public testing::WithParamInterface<TraceCase> {};

TEST_P(LeavesNothingBehind, ButWhatItWrote) {
  const TraceCase& c = GetParam();
  const fs::path data = dir_ / "data";  // $XDG_DATA_HOME, not there before the first run
  int code = -1;
  for (const std::vector<std::string>& args : c.runs) code = Run(args, data / "pellarin");
  EXPECT_EQ(code, c.exit_code) << err_.str();
  EXPECT_EQ(Holds(data), c.data_holds);
}

const TraceCase kTraceCases[] = {
    {"RefusedPhoto", {{"notes.txt"}}, 1, {"(none)"}},
    {"MissingPhoto", {{"nowhere.png"}}, 1, {"(none)"}},
    {"TooSmallPhoto", {{"--faces=notes.txt", "photo.png"}}, 1, {"(none)"}},
    {"RemoveWithNothingToRemove", {{"--remove"}}, 0, {"(none)"}},
    {"Filled", {{"photo.png"}}, 0, {"pellarin"}},
    {"RefusedAfterAFill", {{"photo.png"}, {"photo.png"}}, 1, {"pellarin"}},
    // The folder the first run made for the player's folder stays: a later run cannot tell it from the player's.
    {"FilledThenRemoved", {{"photo.png"}, {"--remove"}}, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Runs, LeavesNothingBehind, testing::ValuesIn(kTraceCases),
                         [](const testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellarin::picture::test
