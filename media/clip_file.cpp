// media/clip_file.cpp: ReadClipFile: reads a clip from a regular file without ever blocking on it.
#include <string>
#include <vector>

#include "avi.h"
#include "load_errors.h"
#include "regular_file.h"
#include "error_texts.h"

namespace media {

Clip ReadClipFile(const std::string& path, int max_frames_to_decode, const ClipLimits& limits) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadRegularFile(path, limits.max_file_bytes);
  } catch (const FileReadError& e) {
    throw ClipError(pellarin::ui::errors::UnreadClipReason(path, e.what()));
  }
  try {
    return ReadClip(bytes, max_frames_to_decode, limits);
  } catch (const ClipError& e) {
    throw ClipError(pellarin::ui::errors::UndecodedClipReason(path, e.what()));
  }
}

}  // namespace media
