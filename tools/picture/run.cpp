// pellarin-picture: reads the photo and the faces, builds the strip, writes it as JPEG.
#include "run.h"

#include <cstdint>
#include <vector>

#include "files.h"
#include "jpeg_writer.h"
#include "options.h"
#include "picture.h"

namespace pellarin::picture {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "pellarin-picture";

std::string Size(const QImage& image) {
  return std::to_string(image.width()) + " x " + std::to_string(image.height());
}

// The strip whose faces are kept: --faces, else ./graphics, else the one installed with the game.
fs::path FindFaces(const Options& options, const fs::path& installed_faces) {
  if (!options.faces.empty()) return options.faces;
  std::error_code ec;
  if (fs::is_regular_file(kStripFile, ec)) return kStripFile;
  if (!installed_faces.empty() && fs::is_regular_file(installed_faces, ec)) return installed_faces;
  throw Failure(std::string("cannot find the game's faces: there is no '") + kStripFile +
                "' in the current directory nor '" + installed_faces.string() +
                "'; name the game's own graphics file with --faces FILE");
}

QImage ReadFaces(const fs::path& path) {
  QImage faces;
  try {
    faces = ReadPicture(path);
  } catch (const Failure& failure) {
    throw Failure(std::string("faces file: ") + failure.what());
  }
  if (faces.width() < StripLeft(kFaceTiles) || faces.height() < kTilePixels)
    throw Failure("faces file '" + path.string() + "' is " + Size(faces) +
                  " pixels; the game's graphics file holds its two faces in the first 80 x 40");
  return faces;
}

fs::path OutputPath(const Options& options) {
  std::error_code ec;
  fs::path output = options.output;
  if (fs::is_directory(output, ec)) output /= kStripFile;
  if (!options.force && NameTaken(output))
    throw Failure("'" + output.string() + "' already exists; give --force to replace it");
  return output;
}

}  // namespace

int Run(const std::vector<std::string>& args, const fs::path& installed_faces, std::ostream& out,
        std::ostream& err) {
  const ParsedArguments parsed = ParseArguments(args);
  if (!parsed.error.empty()) {
    err << kProgram << ": " << parsed.error << "\n" << UsageText() << "Try '" << kProgram << " --help'.\n";
    return kExitUsage;
  }
  const Options& options = parsed.options;
  if (options.help) {
    out << UsageText()
        << "Makes a 'graphics' file for Pellarin with your own picture hidden under the board.\n"
           "INPUT is a PNG or JPEG of any shape, at least 64 x 64 pixels; its centre square is scaled to\n"
           "320 x 320 and cut into the 64 squares. The two cell faces are kept from the game's own graphics\n"
           "file (--faces FILE, else ./graphics, else the installed one). OUTPUT may be a directory.\n"
           "  -f, --force     replace OUTPUT if it exists\n"
           "      --faces FILE  take the covered and reachable faces from FILE\n"
           "  -h, --help      show this text\n"
           "      --version   show the version\n";
    return kExitOk;
  }
  if (options.version) {
    out << kProgram << " " << PELLARIN_VERSION << "\n";
    return kExitOk;
  }
  try {
    const fs::path output = OutputPath(options);
    const QImage photo = ReadPicture(options.input);
    if (photo.width() < kMinimumSide || photo.height() < kMinimumSide)
      throw Failure("'" + options.input + "' is " + Size(photo) + " pixels; the picture needs at least " +
                    std::to_string(kMinimumSide) + " x " + std::to_string(kMinimumSide));
    const QImage faces = ReadFaces(FindFaces(options, installed_faces));
    const QImage strip = ComposeStrip(faces, MakePicture(photo));
    std::vector<std::uint8_t> bytes;
    try {
      bytes = data::EncodeJpeg(strip, kJpegQuality);
    } catch (const std::exception& e) {
      throw Failure(e.what());
    }
    WriteWhole(output, bytes, options.force);
  } catch (const Failure& failure) {
    err << kProgram << ": " << failure.what() << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace pellarin::picture
