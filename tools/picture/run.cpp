// pellarin-picture: reads the photo and the faces, builds the strip, writes it as JPEG (with the game's clip
// beside it in the player's own folder), or takes the player's picture away again.
#include "run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

#include "avi.h"
#include "board_art.h"
#include "files.h"
#include "jpeg_writer.h"
#include "options.h"
#include "photo_reader.h"
#include "picture.h"
#include "player_folder.h"
#include "regular_file.h"

namespace pellarin::picture {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "pellarin-picture";

std::string Size(const QImage& image) { return std::to_string(image.width()) + " x " + std::to_string(image.height()); }

// The strip whose faces are kept: --faces, else ./graphics, else the one installed with the game.
fs::path FindFaces(const Options& options, const Places& places) {
  if (!options.faces.empty()) return options.faces;
  std::error_code ec;
  if (fs::is_regular_file(kStripFile, ec)) return kStripFile;
  const fs::path installed = places.installed_data / kStripFile;
  if (!places.installed_data.empty() && fs::is_regular_file(installed, ec)) return installed;
  throw Failure(std::string("cannot find the game's faces: there is no '") + kStripFile +
                "' in the current directory nor " + Quoted(installed) +
                "; name the game's own graphics file with --faces FILE");
}

QImage ReadFaces(const fs::path& path) {
  QImage faces;
  try {
    faces = ReadPicture(path);
  } catch (const Failure& failure) {
    throw Failure(std::string("faces file: ") + failure.what());
  }
  if (faces.width() < StripLeft(kFaceTiles) || faces.height() < kTilePixels)
    throw Failure("faces file " + Quoted(path) + " is " + Size(faces) +
                  " pixels; the game's graphics file holds its two faces in the first 80 x 40");
  return faces;
}

// The player's folder, where the picture goes and from which --remove takes it. An install under the prefix
// ~/.local puts the game's own data in that same folder: it is refused then, since writing there would replace
// the game's own picture and --remove would delete the game's files.
fs::path NeedPlayerFolder(const Places& places) {
  if (places.player_folder.empty())
    throw Failure("cannot find your own folder: set HOME (or XDG_DATA_HOME) to an absolute path, or name an OUTPUT");
  std::error_code ec;
  if (!places.installed_data.empty() && fs::equivalent(places.player_folder, places.installed_data, ec))
    throw Failure("your own folder " + Quoted(places.player_folder) +
                  " is where the game's own files are installed, which are never replaced or removed; "
                  "set XDG_DATA_HOME to another folder, or name an OUTPUT");
  return places.player_folder;
}

// Where the strip goes: OUTPUT (or "graphics" inside it when it is a directory), else the player's folder.
// Refused at once when the name is taken and --force is not given, or is something that is never replaced.
fs::path OutputPath(const Options& options, const Places& places) {
  std::error_code ec;
  fs::path output = options.output.empty() ? NeedPlayerFolder(places) / kStripFile : fs::path(options.output);
  if (!options.output.empty() && fs::is_directory(output, ec)) output /= kStripFile;
  CheckReplaceable(output);
  if (!options.force && NameTaken(output))
    throw Failure(Quoted(output) + " already exists; give --force to replace it");
  return output;
}

std::vector<std::uint8_t> MakeStrip(const Options& options, const Places& places) {
  const QImage photo = ReadPicture(options.input);
  if (photo.width() < kMinimumSide || photo.height() < kMinimumSide)
    throw Failure(Quoted(options.input) + " is " + Size(photo) + " pixels; the picture needs at least " +
                  std::to_string(kMinimumSide) + " x " + std::to_string(kMinimumSide));
  const QImage faces = ReadFaces(FindFaces(options, places));
  const QImage strip = ComposeStrip(faces, MakePicture(photo));
  try {
    return data::EncodeJpeg(strip, kJpegQuality);
  } catch (const std::exception& e) {
    throw Failure(e.what());
  }
}

// Removes what was made here if the rest of the work fails: the copied clip, then the folder if it is empty.
class Undo {
 public:
  Undo() = default;
  Undo(const Undo&) = delete;
  Undo& operator=(const Undo&) = delete;
  ~Undo() {
    if (done_) return;
    std::error_code ec;
    if (!clip_.empty()) fs::remove(clip_, ec);
    if (!folder_.empty()) ::rmdir(folder_.c_str());
  }
  void Folder(const fs::path& folder) { folder_ = folder; }
  void Clip(const fs::path& clip) { clip_ = clip; }
  void Done() { done_ = true; }

 private:
  fs::path folder_;
  fs::path clip_;
  bool done_ = false;
};

// The player's folder gets the strip and, beside it, the game's clip, which the game needs in the same folder.
// A clip already there is kept unless --force is given. The strip comes last: the launcher starts the game
// in the folder once it holds a "graphics".
void FillPlayerFolder(const Options& options, const Places& places, const fs::path& output,
                      const std::vector<std::uint8_t>& strip, std::ostream& out) {
  const fs::path folder = output.parent_path();
  const fs::path clip_source = places.installed_data / kClipFile;
  std::vector<std::uint8_t> clip;
  try {
    clip = media::ReadRegularFile(clip_source.string(), media::ClipLimits{}.max_file_bytes);
  } catch (const media::FileReadError& e) {
    throw Failure("cannot read the game's clip " + Quoted(clip_source) + ": " + e.what() + "; is Pellarin installed?");
  }
  Undo undo;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(folder, ec))) {
    fs::create_directories(folder, ec);
    if (ec) throw Failure("cannot make the folder " + Quoted(folder) + ": " + ec.message());
    undo.Folder(folder);
  }
  const fs::path clip_target = folder / kClipFile;
  const bool clip_there = NameTaken(clip_target);
  if (!clip_there || options.force) {
    WriteWhole(clip_target, clip, options.force);
    if (!clip_there) undo.Clip(clip_target);
  }
  WriteWhole(output, strip, options.force);
  undo.Done();
  out << "Your picture is in " << Quoted(output)
      << ": start Pellarin from the menu (or type pellarin) to play with it.\n"
      << "'pellarin-picture --remove' brings the game's own picture back.\n";
}

// Takes the player's picture and the copied clip away, and the folder too when nothing else is left in it.
void EmptyPlayerFolder(const Places& places, std::ostream& out) {
  const fs::path folder = NeedPlayerFolder(places);
  bool removed = false;
  for (const char* name : {kStripFile, kClipFile}) {
    const fs::path path = folder / name;
    if (!NameTaken(path)) continue;
    CheckReplaceable(path);
    if (::unlink(path.c_str()) != 0)
      throw Failure("cannot remove " + Quoted(path) + ": " + media::ReasonForErrno(errno));
    removed = true;
  }
  ::rmdir(folder.c_str());  // only if empty: anything else the player keeps there stays
  if (removed) {
    out << "Your picture is gone from " << Quoted(folder) << "; Pellarin shows its own picture again.\n";
  } else {
    out << "There is no picture of yours in " << Quoted(folder) << "; Pellarin shows its own picture.\n";
  }
}

// After a strip written to OUTPUT: the game plays a folder only with its clip beside the picture, so a
// folder left without one is named with what it still needs.
void SayWhatTheFolderNeeds(const fs::path& output, const Places& places, std::ostream& out) {
  std::error_code ec;
  const fs::path folder = fs::absolute(output, ec).parent_path();
  if (ec || fs::exists(fs::symlink_status(folder / kClipFile, ec))) return;
  out << "The folder " << Quoted(folder) << " now holds a picture but not the game's clip " << Quoted(kClipFile)
      << ", and Pellarin plays a folder only with both.\nTo play this picture, copy the clip beside it";
  if (!places.installed_data.empty()) out << " (from " << Quoted(places.installed_data / kClipFile) << ")";
  out << " and start pellarin in that folder; or run " << kProgram
      << " PHOTO without OUTPUT to put the picture into your own folder, which the menu plays.\n";
}

}  // namespace

int Run(const std::vector<std::string>& args, const Places& places, std::ostream& out, std::ostream& err) {
  const ParsedArguments parsed = ParseArguments(args);
  if (!parsed.error.empty()) {
    err << kProgram << ": " << parsed.error << "\n" << UsageText() << "Try '" << kProgram << " --help'.\n";
    return kExitUsage;
  }
  const Options& options = parsed.options;
  if (options.help) {
    out << UsageText()
        << "Makes a 'graphics' file for Pellarin with your own picture hidden under the board.\n"
           "PHOTO is a JPEG or PNG of any shape, at least 64 x 64 pixels; its centre square is scaled to\n"
           "320 x 320 and cut into the 64 squares. The two cell faces are kept from the game's own graphics\n"
           "file (--faces FILE, else ./graphics, else the installed one).\n"
           "Without OUTPUT the picture goes into your own Pellarin folder, with the game's clip beside it,\n"
           "and the game started from the menu shows it. OUTPUT may be a file or a directory.\n"
           "  -f, --force       replace a picture (and the clip) that is there already\n"
           "      --faces FILE  take the covered and reachable faces from FILE\n"
           "      --remove      take your own picture away again: the game shows its own\n"
           "  -h, --help        show this text\n"
           "      --version     show the version\n";
    if (!places.player_folder.empty()) out << "Your own Pellarin folder: " << places.player_folder.string() << "\n";
    return kExitOk;
  }
  if (options.version) {
    out << kProgram << " " << PELLARIN_VERSION << "\n";
    return kExitOk;
  }
  try {
    if (options.remove) {
      EmptyPlayerFolder(places, out);
      return kExitOk;
    }
    const fs::path output = OutputPath(options, places);
    const std::vector<std::uint8_t> strip = MakeStrip(options, places);
    if (options.output.empty()) {
      FillPlayerFolder(options, places, output, strip, out);
    } else {
      WriteWhole(output, strip, options.force);
      SayWhatTheFolderNeeds(output, places, out);
    }
  } catch (const Failure& failure) {
    err << kProgram << ": " << failure.what() << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace pellarin::picture
