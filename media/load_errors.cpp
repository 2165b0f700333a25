// The reasons of the load errors, built once for the desktop and the page.
#include "load_errors.h"

namespace media {

// Has no subject because it serves as a `why`: "cannot read picture 'graphics': larger than
// 4194304 bytes".
std::string FileTooLargeReason(std::size_t max_bytes) { return "larger than " + std::to_string(max_bytes) + " bytes"; }

std::string TooSlowReason(int min_bytes_per_second, int grace_seconds) {
  return "it came too slowly (fewer than " + std::to_string(min_bytes_per_second) + " bytes a second after " +
         std::to_string(grace_seconds) + " seconds)";
}

std::string StalledReason(int stall_seconds) {
  return "no more of it came for " + std::to_string(stall_seconds) + " seconds";
}

std::string UnreadPictureReason(const std::string& file, const std::string& why) {
  return "cannot read picture '" + file + "': " + why;
}

std::string UndecodedPictureReason(const std::string& file, const std::string& why) {
  return "picture '" + file + "' cannot be decoded: " + why;
}

std::string SmallPictureReason(const std::string& file, int width, int height, int tile_width, int tile_height) {
  return "picture '" + file + "' is " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels, smaller than one tile of " + std::to_string(tile_width) + " x " + std::to_string(tile_height);
}

std::string UnreadClipReason(const std::string& path, const std::string& why) {
  return "cannot read clip '" + path + "': " + why;
}

std::string UndecodedClipReason(const std::string& path, const std::string& why) {
  return "clip '" + path + "': " + why;
}

std::string FolderDetail(const std::string& folder, const std::string& reason) {
  return "In the folder " + folder + ": " + reason;
}

}  // namespace media
