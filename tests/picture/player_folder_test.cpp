// pellarin-picture PHOTO with no OUTPUT: the player's own folder gets the picture and the installed clip;
// --remove takes them away again; where the folder is, from XDG_DATA_HOME and HOME.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "jpeg_decode.h"
#include "player_folder.h"
#include "run.h"
#include "support.h"

namespace pellarin::picture::test {
namespace {

struct FolderCase {
  const char* name;
  const char* xdg_data_home;  // null: unset
  const char* home;
  const char* expected;  // empty: no folder
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class PlayerFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(PlayerFolderTest, FollowsTheXdgRules) {
  const FolderCase& c = GetParam();
  EXPECT_EQ(PlayerFolder(c.xdg_data_home, c.home), fs::path(c.expected));
}

const FolderCase kFolderCases[] = {
    {"XdgDataHome", "/data/me", "/home/me", "/data/me/pellarin"},
    {"XdgUnset", nullptr, "/home/me", "/home/me/.local/share/pellarin"},
    {"XdgEmpty", "", "/home/me", "/home/me/.local/share/pellarin"},
    {"XdgRelativeIgnored", "data", "/home/me", "/home/me/.local/share/pellarin"},
    {"XdgWithoutHome", "/data/me", nullptr, "/data/me/pellarin"},
    {"NoHome", nullptr, nullptr, ""},
    {"RelativeHome", nullptr, "me", ""},
};

INSTANTIATE_TEST_SUITE_P(Environments, PlayerFolderTest, testing::ValuesIn(kFolderCases),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

const std::string kClip = "the installed clip's bytes";
const std::string kOwnClip = "a clip of the player's own";
const std::string kOldPicture = "an older picture of the player's";

// What the player's folder holds after the run.
enum class Folder {
  kAbsent,         // no folder at all
  kPictureAndClip,  // a new strip and the installed clip
  kPictureOwnClip,  // a new strip beside the player's own clip, kept
  kOldPicture,      // the older picture and the clip, untouched
  kOnlyNotes,       // only the player's unrelated file
  kGraphicsFolder,  // a folder named graphics, left alone
};

struct FillCase {
  const char* name;
  std::vector<std::string> args;
  std::function<void(const fs::path& folder, const fs::path& installed)> setup;
  int exit_code;
  const char* message;  // part of stdout for exit code 0, of stderr otherwise
  Folder after;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillTest : public testing::TestWithParam<FillCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
    fs::create_directories(installed_);
    fs::create_directories(dir_ / "work");
    ASSERT_EQ(chdir((dir_ / "work").c_str()), 0);
    WriteJpeg(installed_ / "graphics", FacesStrip());
    WriteText(installed_ / "pellarin.vid", kClip);
    WritePng(dir_ / "work" / "photo.png", Gradient{300, 200}.Render());
  }
  void TearDown() override { ASSERT_EQ(chdir(old_cwd_), 0); }

  ScratchDir dir_;
  const fs::path installed_ = dir_ / "share";
  const fs::path folder_ = dir_ / "home" / ".local" / "share" / "pellarin";
  char old_cwd_[4096];
};

TEST_P(FillTest, FolderHoldsWhatTheLauncherLooksFor) {
  const FillCase& c = GetParam();
  if (c.setup) c.setup(folder_, installed_);
  std::ostringstream out, err;
  const int code = pellarin::picture::Run(c.args, Places{installed_, folder_}, out, err);
  EXPECT_EQ(code, c.exit_code) << err.str();
  const std::string& said = c.exit_code == 0 ? out.str() : err.str();
  EXPECT_NE(said.find(c.message), std::string::npos) << said;
  if (c.exit_code == 0) {
    EXPECT_EQ(err.str(), "");
  }

  const auto names = [this] {
    std::vector<std::string> list;
    for (const auto& entry : fs::directory_iterator(folder_)) list.push_back(entry.path().filename().string());
    std::sort(list.begin(), list.end());
    return list;
  };
  switch (c.after) {
    case Folder::kAbsent: EXPECT_FALSE(fs::exists(folder_)); break;
    case Folder::kPictureAndClip:
    case Folder::kPictureOwnClip: {
      ASSERT_EQ(names(), (std::vector<std::string>{"graphics", "pellarin.vid"}));
      const test_support::DecodedJpeg strip = test_support::DecodeJpegFile(folder_ / "graphics");
      EXPECT_EQ(strip.width, 2640);
      EXPECT_EQ(strip.height, 40);
      EXPECT_EQ(ReadBytes(folder_ / "pellarin.vid"), c.after == Folder::kPictureAndClip ? kClip : kOwnClip);
      break;
    }
    case Folder::kOldPicture:
      ASSERT_EQ(names(), (std::vector<std::string>{"graphics", "pellarin.vid"}));
      EXPECT_EQ(ReadBytes(folder_ / "graphics"), kOldPicture);
      break;
    case Folder::kOnlyNotes: EXPECT_EQ(names(), std::vector<std::string>{"notes"}); break;
    case Folder::kGraphicsFolder: EXPECT_TRUE(fs::is_directory(folder_ / "graphics")); break;
  }
}

void OldPicture(const fs::path& folder, const fs::path&) {
  fs::create_directories(folder);
  WriteText(folder / "graphics", kOldPicture);
  WriteText(folder / "pellarin.vid", kOwnClip);
}

const FillCase kFillCases[] = {
    {"FillsTheFolder", {"photo.png"}, {}, 0, "start Pellarin from the menu", Folder::kPictureAndClip},
    {"OldPictureKept", {"photo.png"}, OldPicture, 1, "graphics' already exists; give --force", Folder::kOldPicture},
    {"ForceReplacesPictureAndClip", {"--force", "photo.png"}, OldPicture, 0, "Your picture is in",
     Folder::kPictureAndClip},
    {"PlayersOwnClipKept", {"photo.png"},
     [](const fs::path& folder, const fs::path&) {
       fs::create_directories(folder);
       WriteText(folder / "pellarin.vid", kOwnClip);
     },
     0, "Your picture is in", Folder::kPictureOwnClip},
    {"NoInstalledClip", {"photo.png"}, [](const fs::path&, const fs::path& installed) { fs::remove(installed / "pellarin.vid"); },
     1, "cannot read the game's clip", Folder::kAbsent},
    {"UnreadablePhotoTouchesNothing", {"nothere.png"}, {}, 1, "cannot read 'nothere.png'", Folder::kAbsent},
    {"RemoveTakesAllAway", {"--remove"}, OldPicture, 0, "Pellarin shows its own picture again", Folder::kAbsent},
    {"RemoveKeepsOtherFiles", {"--remove"},
     [](const fs::path& folder, const fs::path& installed) {
       OldPicture(folder, installed);
       WriteText(folder / "notes", "mine");
     },
     0, "Pellarin shows its own picture again", Folder::kOnlyNotes},
    {"RemoveWithNothingThere", {"--remove"}, {}, 0, "There is no picture of yours", Folder::kAbsent},
    {"RemoveLeavesAFolderNamedGraphics", {"--remove"},
     [](const fs::path& folder, const fs::path&) { fs::create_directories(folder / "graphics"); }, 1,
     "is a folder, not a regular file", Folder::kGraphicsFolder},
    {"RemoveTakesNoNames", {"--remove", "photo.png"}, {}, 2, "--remove takes no file names", Folder::kAbsent},
};

INSTANTIATE_TEST_SUITE_P(Calls, FillTest, testing::ValuesIn(kFillCases),
                         [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// The installed program: its data found beside it, its folder from the environment, as a player meets it.
TEST(InstalledToolTest, FillsAndEmptiesThePlayersFolder) {
  ScratchDir dir;
  fs::create_directories(dir / "prefix" / "bin");
  fs::create_directories(dir / "prefix" / "share" / "pellarin");
  fs::create_directories(dir / "work");
  fs::copy_file(BuiltTool(), dir / "prefix" / "bin" / "pellarin-picture");
  WriteJpeg(dir / "prefix" / "share" / "pellarin" / "graphics", FacesStrip());
  WriteText(dir / "prefix" / "share" / "pellarin" / "pellarin.vid", kClip);
  WritePng(dir / "work" / "photo.png", Gradient{300, 200}.Render());
  const fs::path program = dir / "prefix" / "bin" / "pellarin-picture";
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(), "HOME=" + (dir / "home").string()};

  const Outcome fill = RunTool({"photo.png"}, dir / "work", env, program);
  ASSERT_EQ(fill.exit_code, 0) << fill.err;
  EXPECT_NE(fill.out.find((dir / "data" / "pellarin" / "graphics").string()), std::string::npos) << fill.out;
  EXPECT_EQ(test_support::DecodeJpegFile(dir / "data" / "pellarin" / "graphics").width, 2640);
  EXPECT_EQ(ReadBytes(dir / "data" / "pellarin" / "pellarin.vid"), kClip);
  EXPECT_FALSE(fs::exists(dir / "home"));

  const Outcome remove = RunTool({"--remove"}, dir / "work", env, program);
  EXPECT_EQ(remove.exit_code, 0) << remove.err;
  EXPECT_FALSE(fs::exists(dir / "data" / "pellarin"));
  EXPECT_TRUE(fs::exists(dir / "data"));
}

// Installed with the prefix ~/.local, the game's own data lies in ~/.local/share/pellarin, which is also the
// player's folder: the game's own picture and clip are never replaced there, nor taken away by --remove.
TEST(InstalledToolTest, NeverTouchesTheGamesOwnDataInThePlayersFolder) {
  ScratchDir dir;
  const fs::path prefix = dir / "home" / ".local";
  const fs::path data = prefix / "share" / "pellarin";
  fs::create_directories(prefix / "bin");
  fs::create_directories(data);
  fs::create_directories(dir / "work");
  fs::copy_file(BuiltTool(), prefix / "bin" / "pellarin-picture");
  WriteJpeg(data / "graphics", FacesStrip());
  WriteText(data / "pellarin.vid", kClip);
  const std::string installed_strip = ReadBytes(data / "graphics");
  WritePng(dir / "work" / "photo.png", Gradient{300, 200}.Render());
  const std::vector<std::string> env = {"XDG_DATA_HOME=", "HOME=" + (dir / "home").string()};

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"photo.png"}, {"--force", "photo.png"}, {"--remove"}}) {
    const Outcome run = RunTool(args, dir / "work", env, prefix / "bin" / "pellarin-picture");
    EXPECT_EQ(run.exit_code, 1) << args.front() << ": " << run.out;
    EXPECT_NE(run.err.find("the game's own files are installed"), std::string::npos) << run.err;
    EXPECT_TRUE(ReadBytes(data / "graphics") == installed_strip) << args.front() << ": the game's own picture changed";
    EXPECT_EQ(ReadBytes(data / "pellarin.vid"), kClip) << args.front();
  }
}

}  // namespace
}  // namespace pellarin::picture::test
