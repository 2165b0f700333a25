// Reading pictures with Qt's decoders and writing the strip without ever leaving a half-written file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <QImage>

namespace pellarin::picture {

// A failure to report to the user; what() is the whole message.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a PNG, JPEG or other picture that Qt can decode, turned upright as its Exif orientation says and
// converted to sRGB when it carries another colour profile. A JPEG much larger than needed is decoded at a
// whole fraction of its size (its shape kept); a picture that would take more than Qt's allocation limit
// is refused with its size named. Throws Failure naming the file and the reason.
QImage ReadPicture(const std::filesystem::path& path);

// Whether something (a file, a directory, even a dangling symbolic link) already has this name.
bool NameTaken(const std::filesystem::path& path);

// Writes the bytes to `path` through a temporary file in the same directory, so that the file appears whole
// or not at all. Without `replace` an existing name is never overwritten, even one that appears meanwhile.
// The new file gets the permissions the umask allows (like any newly created file). Throws Failure.
void WriteWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, bool replace);

}  // namespace pellarin::picture
