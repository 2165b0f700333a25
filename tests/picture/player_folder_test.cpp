// pellarin-picture PHOTO with no OUTPUT: the player's own folder gets the picture and the installed clip;
// --remove takes them away again; where the folder is, from XDG_DATA_HOME and HOME.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "jpeg_decode.h"
#include "player_files.h"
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
  kAbsent,          // no folder at all
  kPictureAndClip,  // a new strip and the installed clip, both recorded as the tool's
  kPictureOwnClip,  // a new strip beside the player's own clip, kept and recorded as kept
  kOldPicture,      // the older picture and the clip, untouched
  kOnlyNotes,       // only the player's unrelated file
  kGraphicsFolder,  // a folder named graphics, left alone
  kOnlyOwnClip,     // only the player's own clip
  kChangedPicture,  // the picture changed by hand since the tool wrote it, untouched
  kFifoClip,        // a FIFO named pellarin.vid and no picture
  kOwnClipKept,     // the player's own clip, as it was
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

// A lock held on the player's folder, as another run of the tool holds it, until the test ends.
int g_held_lock = -1;

void HoldTheLock(const fs::path& folder) {
  fs::create_directories(folder.parent_path());
  g_held_lock = ::open(FolderLock::PathFor(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(g_held_lock, 0);
  ASSERT_EQ(::flock(g_held_lock, LOCK_EX | LOCK_NB), 0);
}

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
  void TearDown() override {
    if (g_held_lock >= 0) ::close(g_held_lock);
    g_held_lock = -1;
    ASSERT_EQ(chdir(old_cwd_), 0);
  }

  ScratchDir dir_;
  const fs::path installed_ = dir_ / "share";
  const fs::path folder_ = dir_ / "home" / ".local" / "share" / "pellarin";
  char old_cwd_[4096];
};

TEST_P(FillTest, FolderHoldsWhatTheLauncherLooksFor) {
  const FillCase& c = GetParam();
  if (c.setup) c.setup(folder_, installed_);
  const auto names = [this] {
    std::vector<std::string> list;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) list.push_back(entry.path().filename().string());
    std::sort(list.begin(), list.end());
    return list;
  };
  const std::vector<std::string> before = names();
  std::ostringstream out, err;
  const int code = pellarin::picture::Run(c.args, Places{installed_, folder_}, out, err);
  EXPECT_EQ(code, c.exit_code) << err.str();
  const std::string& said = c.exit_code == 0 ? out.str() : err.str();
  EXPECT_NE(said.find(c.message), std::string::npos) << said;
  if (c.exit_code == 0) {
    EXPECT_EQ(err.str(), "");
  } else {
    EXPECT_EQ(names(), before) << "a refused run changed the folder";
  }

  const Record record = ReadRecord(folder_);
  switch (c.after) {
    case Folder::kAbsent: EXPECT_FALSE(fs::exists(folder_)); break;
    case Folder::kPictureAndClip:
    case Folder::kPictureOwnClip: {
      ASSERT_EQ(names(), (std::vector<std::string>{".pellarin-picture", "graphics", "pellarin.vid"}));
      const test_support::DecodedJpeg strip = test_support::DecodeJpegFile(folder_ / "graphics");
      EXPECT_EQ(strip.width, 2640);
      EXPECT_EQ(strip.height, 40);
      const std::string clip = ReadBytes(folder_ / "pellarin.vid");
      EXPECT_EQ(clip, c.after == Folder::kPictureAndClip ? kClip : kOwnClip);
      const std::string picture = ReadBytes(folder_ / "graphics");
      EXPECT_EQ(record.at("graphics"), Sha256(std::span(reinterpret_cast<const std::uint8_t*>(picture.data()), picture.size())));
      EXPECT_EQ(record.at("pellarin.vid"), c.after == Folder::kPictureAndClip
                                               ? Sha256(std::span(reinterpret_cast<const std::uint8_t*>(clip.data()), clip.size()))
                                               : std::string(kKept));
      break;
    }
    case Folder::kOldPicture:
      ASSERT_GE(names().size(), 2u);
      EXPECT_EQ(ReadBytes(folder_ / "graphics"), kOldPicture);
      break;
    case Folder::kOnlyNotes: EXPECT_EQ(names(), std::vector<std::string>{"notes"}); break;
    case Folder::kGraphicsFolder: EXPECT_TRUE(fs::is_directory(folder_ / "graphics")); break;
    case Folder::kOnlyOwnClip:
      EXPECT_EQ(names(), std::vector<std::string>{"pellarin.vid"});
      EXPECT_EQ(ReadBytes(folder_ / "pellarin.vid"), kOwnClip);
      break;
    case Folder::kChangedPicture: EXPECT_EQ(ReadBytes(folder_ / "graphics"), "changed by hand"); break;
    case Folder::kOwnClipKept: EXPECT_EQ(ReadBytes(folder_ / "pellarin.vid"), kOwnClip); break;
    case Folder::kFifoClip:
      EXPECT_EQ(names(), std::vector<std::string>{"pellarin.vid"});
      EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder_ / "pellarin.vid")));
      break;
  }
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// An older picture and clip that the tool wrote: recorded with their hashes.
void OldPicture(const fs::path& folder, const fs::path&) {
  fs::create_directories(folder);
  WriteText(folder / "graphics", kOldPicture);
  WriteText(folder / "pellarin.vid", kOwnClip);
  WriteRecord(folder, {{"graphics", Sha256(BytesOf(kOldPicture))}, {"pellarin.vid", Sha256(BytesOf(kOwnClip))}});
}

// A picture and clip the tool did not write: the game's own, installed there, or copied by the player.
void ForeignPicture(const fs::path& folder, const fs::path&) {
  fs::create_directories(folder);
  WriteText(folder / "graphics", kOldPicture);
  WriteText(folder / "pellarin.vid", kOwnClip);
}

void PlayersOwnClip(const fs::path& folder, const fs::path&) {
  fs::create_directories(folder);
  WriteText(folder / "pellarin.vid", kOwnClip);
}

void MakeFifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }

const FillCase kFillCases[] = {
    {"FillsTheFolder", {"photo.png"}, {}, 0, "start Pellarin from the menu", Folder::kPictureAndClip},
    {"OldPictureKept", {"photo.png"}, OldPicture, 1, "graphics' already exists; give --force", Folder::kOldPicture},
    {"ForceReplacesPictureAndClip", {"--force", "photo.png"}, OldPicture, 0, "Your picture is in",
     Folder::kPictureAndClip},
    {"PlayersOwnClipKept", {"photo.png"}, PlayersOwnClip, 0, "Your own 'pellarin.vid' beside it is kept",
     Folder::kPictureOwnClip},
    {"PlayersOwnClipKeptWhenForced", {"--force", "photo.png"}, PlayersOwnClip, 0, "beside it is kept",
     Folder::kPictureOwnClip},
    // Another install's tool, or an older picture of the player's: never replaced, with or without --force.
    {"ForeignPictureNeverReplaced", {"--force", "photo.png"}, ForeignPicture, 1,
     "graphics' was not written by pellarin-picture, or was changed since", Folder::kOldPicture},
    {"ChangedPictureNeverReplaced", {"--force", "photo.png"},
     [](const fs::path& folder, const fs::path& installed) {
       OldPicture(folder, installed);
       WriteText(folder / "graphics", "changed by hand");
     },
     1, "was not written by pellarin-picture, or was changed since", Folder::kChangedPicture},
    {"FifoClipRefusedBeforeAnyWrite", {"photo.png"},
     [](const fs::path& folder, const fs::path&) {
       fs::create_directories(folder);
       MakeFifo(folder / "pellarin.vid");
     },
     1, "pellarin.vid' is not a regular file; it is never replaced", Folder::kFifoClip},
    // The record cannot be written (a folder holds its name) after the picture was: the run's undo removes the
    // picture it wrote, and leaves the player's own clip.
    {"UndoRemovesOnlyWhatThisRunWrote", {"photo.png"},
     [](const fs::path& folder, const fs::path& installed) {
       PlayersOwnClip(folder, installed);
       fs::create_directories(folder / ".pellarin-picture");
     },
     1, "pellarin-picture' is a folder, not a regular file", Folder::kOwnClipKept},
    // An OUTPUT that names the player's folder, or the picture in it, keeps the folder's rules.
    {"OutputNamingTheFolderKeepsItsRules", {"--force", "photo.png", "../home/.local/share/pellarin"}, ForeignPicture, 1,
     "graphics' was not written by pellarin-picture", Folder::kOldPicture},
    {"OutputNamingThePictureFillsTheFolder", {"photo.png", "../home/.local/share/pellarin/graphics"},
     [](const fs::path& folder, const fs::path&) { fs::create_directories(folder); }, 0, "Your picture is in",
     Folder::kPictureAndClip},
    {"NoInstalledClip", {"photo.png"}, [](const fs::path&, const fs::path& installed) { fs::remove(installed / "pellarin.vid"); },
     1, "cannot read the game's clip", Folder::kAbsent},
    {"UnreadablePhotoTouchesNothing", {"nothere.png"}, {}, 1, "cannot read 'nothere.png'", Folder::kAbsent},
    // Two runs at once once left a picture without its clip: the second is refused at once.
    {"SecondRunRefusedWhileOneWorks", {"photo.png"}, [](const fs::path& folder, const fs::path&) { HoldTheLock(folder); },
     1, "another pellarin-picture is working in", Folder::kAbsent},
    {"RemoveTakesAllAway", {"--remove"}, OldPicture, 0,
     "(removed 'graphics' and 'pellarin.vid'); Pellarin shows its own picture again", Folder::kAbsent},
    {"RemoveKeepsOtherFiles", {"--remove"},
     [](const fs::path& folder, const fs::path& installed) {
       OldPicture(folder, installed);
       WriteText(folder / "notes", "mine");
     },
     0, "Pellarin shows its own picture again", Folder::kOnlyNotes},
    {"RemoveKeepsThePlayersOwnClip", {"--remove"},
     [](const fs::path& folder, const fs::path& installed) {
       OldPicture(folder, installed);
       WriteRecord(folder, {{"graphics", Sha256(BytesOf(kOldPicture))}, {"pellarin.vid", kKept}});
     },
     0, "(removed 'graphics'); Pellarin shows its own picture again", Folder::kOnlyOwnClip},
    {"RemoveWithNothingThere", {"--remove"}, {}, 0, "There is no picture of yours", Folder::kAbsent},
    {"RemoveLeavesAFolderNamedGraphics", {"--remove"},
     [](const fs::path& folder, const fs::path&) { fs::create_directories(folder / "graphics"); }, 1,
     "graphics' is not a regular file; nothing was removed", Folder::kGraphicsFolder},
    {"RemoveRefusesForeignFiles", {"--remove"}, ForeignPicture, 1,
     "was not written by pellarin-picture, or was changed since (it may be the game's own, installed there, or yours)",
     Folder::kOldPicture},
    // The picture is the tool's, the clip a FIFO: neither goes, and the message says so.
    {"RemoveIsAllOrNothing", {"--remove"},
     [](const fs::path& folder, const fs::path& installed) {
       OldPicture(folder, installed);
       fs::remove(folder / "pellarin.vid");
       MakeFifo(folder / "pellarin.vid");
     },
     1, "pellarin.vid' is not a regular file; nothing was removed", Folder::kOldPicture},
    {"RemoveRefusedWhileARunWorks", {"--remove"},
     [](const fs::path& folder, const fs::path& installed) {
       OldPicture(folder, installed);
       HoldTheLock(folder);
     },
     1, "another pellarin-picture is working in", Folder::kOldPicture},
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

// Every call that would change the player's folder (fill, forced fill, remove), run by `program` in `work` with
// `env`: refused with `says`, and the game's own picture and clip in `data` left as they were.
void ExpectEveryChangeRefused(const fs::path& work, const fs::path& program, const std::vector<std::string>& env,
                              const fs::path& data, const std::string& says) {
  const std::string strip = ReadBytes(data / "graphics");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"photo.png"}, {"--force", "photo.png"}, {"--remove"}}) {
    const Outcome run = RunTool(args, work, env, program);
    EXPECT_EQ(run.exit_code, 1) << args.front() << ": " << run.out;
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    EXPECT_TRUE(ReadBytes(data / "graphics") == strip) << args.front() << ": the game's own picture changed";
    EXPECT_EQ(ReadBytes(data / "pellarin.vid"), kClip) << args.front();
  }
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
  WritePng(dir / "work" / "photo.png", Gradient{300, 200}.Render());
  const std::vector<std::string> env = {"XDG_DATA_HOME=", "HOME=" + (dir / "home").string()};
  ExpectEveryChangeRefused(dir / "work", prefix / "bin" / "pellarin-picture", env, data, "the game's own files are installed");
}

// Two installs: one under the prefix ~/.local, whose data lies in the player's folder, and one under another
// prefix. The other prefix's tool never replaces or removes the first install's files there: they are not
// in any record of the tool's.
TEST(InstalledToolTest, AnotherInstallsToolLeavesTheGamesOwnDataAlone) {
  ScratchDir dir;
  const fs::path local_data = dir / "home" / ".local" / "share" / "pellarin";
  const fs::path other = dir / "opt";
  fs::create_directories(local_data);
  fs::create_directories(other / "bin");
  fs::create_directories(other / "share" / "pellarin");
  fs::create_directories(dir / "work");
  fs::copy_file(BuiltTool(), other / "bin" / "pellarin-picture");
  WriteJpeg(local_data / "graphics", FacesStrip());
  WriteText(local_data / "pellarin.vid", kClip);
  WriteJpeg(other / "share" / "pellarin" / "graphics", FacesStrip(1));
  WriteText(other / "share" / "pellarin" / "pellarin.vid", kOwnClip);
  WritePng(dir / "work" / "photo.png", Gradient{300, 200}.Render());
  const std::vector<std::string> env = {"XDG_DATA_HOME=", "HOME=" + (dir / "home").string()};
  ExpectEveryChangeRefused(dir / "work", other / "bin" / "pellarin-picture", env, local_data,
                           "graphics' was not written by pellarin-picture");
}

// The real tool, started while another run holds the lock on the player's folder: refused at once, the
// folder not made.
TEST(InstalledToolTest, ASecondRunIsRefusedWhileOneWorks) {
  ScratchDir dir;
  fs::create_directories(dir / "work");
  WriteJpeg(dir / "work" / "graphics", FacesStrip());
  WritePng(dir / "work" / "photo.png", Gradient{300, 200}.Render());
  const fs::path folder = dir / "data" / "pellarin";
  HoldTheLock(folder);
  const Outcome run = RunTool({"photo.png"}, dir / "work", {"XDG_DATA_HOME=" + (dir / "data").string()});
  ::close(g_held_lock);
  g_held_lock = -1;
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "pellarin-picture: another pellarin-picture is working in '" + folder.string() +
                         "'; nothing was changed: try again when it has finished\n");
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace pellarin::picture::test
