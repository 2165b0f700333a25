// The loading path's C functions: the bytes the script hands over, the strip checked as the desktop's decoder
// would refuse it, the clip opened within the overlay's bounds, the refusals' kinds and words, and what was counted.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "avi.h"
#include "board_art.h"
#include "error_texts.h"
#include "file_detail_texts.h"
#include "jpeg_survey.h"
#include "load_errors.h"
#include "overlay_frames.h"
#include "regular_file.h"
#include "strip_check.h"
#include "strip_limits.h"

namespace errors = pellarin::ui::errors;

namespace {

std::vector<std::uint8_t> input;  // bytes the script hands over (the clip file, the strip, a photo's head)
pellarin::web::OverlayFrames overlay;
media::LoadError error;           // the last refusal
std::string text;                 // the last text asked for
media::JpegWork strip_work;       // what the strip's check counted
std::size_t clip_bytes_read = 0;  // frame data the clip's decode read
std::size_t clip_budgeted = 0;    // what the clip's frames were counted at against the budget

enum DataFile : std::int32_t { kStrip = 0, kClip = 1 };

const char* Text(const std::string& value) {
  text = value;
  return text.c_str();
}

// The reason a file the server did not give could not be read, in the words the desktop uses for its files.
std::string UnavailableReason(std::int32_t http_status) {
  if (http_status == 404 || http_status == 410 || http_status == 0) return media::ReasonForErrno(ENOENT);
  if (http_status == 401 || http_status == 403) return media::ReasonForErrno(EACCES);
  return pellarin::ui::file_details::ServerAnswered(http_status);
}

// A file refused unread, as the desktop refuses its file: the strip by JpegPicture::LoadFromFile, the clip by
// ClipView's open.
void RefuseUnread(std::int32_t file, const std::string& why) {
  if (file == kStrip) {
    error = {errors::kFileOpenError, errors::CannotOpenFile(pellarin::kStripFile),
             pellarin::ui::errors::UnreadPictureReason(pellarin::kStripFile, why)};
  } else {
    error = {errors::kException, std::string(errors::kCannotOpenClip), pellarin::ui::errors::UnreadClipReason(pellarin::kClipFile, why)};
  }
}

}  // namespace

// The input buffer, for the photo path's functions.
std::vector<std::uint8_t>& InputBytes() { return input; }

extern "C" {

// A buffer of `size` bytes in the module's memory for the script to fill.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pellarin_input(std::int32_t size) {
  input.assign(static_cast<std::size_t>(size < 0 ? 0 : size), 0);
  return input.data();
}

// The largest file of each kind that is read at all: larger ones are refused before their bytes are fetched.
EMSCRIPTEN_KEEPALIVE double pellarin_max_file_bytes(std::int32_t file) {
  return static_cast<double>(file == kStrip ? media::kStripLimits.max_file_bytes
                                            : media::kOverlayClipLimits.max_file_bytes);
}

// The refusal of a file the server did not give (its HTTP status, 0 when the request failed).
EMSCRIPTEN_KEEPALIVE void pellarin_refuse_unavailable(std::int32_t file, std::int32_t http_status) {
  RefuseUnread(file, UnavailableReason(http_status));
}

// The refusal of a file over pellarin_max_file_bytes.
EMSCRIPTEN_KEEPALIVE void pellarin_refuse_too_large(std::int32_t file) {
  RefuseUnread(file, pellarin::ui::errors::FileTooLargeReason(static_cast<std::size_t>(pellarin_max_file_bytes(file))));
}

// The refusal of a file whose body came too slowly: at fewer than `min_bytes_per_second` once `grace_seconds` had
// passed, or (`stalled`) with no byte for `stall_seconds`.
EMSCRIPTEN_KEEPALIVE void pellarin_refuse_too_slow(std::int32_t file, std::int32_t min_bytes_per_second,
                                                   std::int32_t grace_seconds, std::int32_t stall_seconds,
                                                   std::int32_t stalled) {
  RefuseUnread(file, stalled ? pellarin::ui::errors::StalledReason(stall_seconds)
                             : pellarin::ui::errors::TooSlowReason(min_bytes_per_second, grace_seconds));
}

// Checks the strip in the input buffer before the browser decodes it: 1 when the desktop would go on to decode
// it within the strip's bounds and cut it into tiles, 0 with the refusal.
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_check_strip() {
  if (const auto refused = media::CheckStrip(input, pellarin::kStripFile, &strip_work)) {
    error = *refused;
    return 0;
  }
  return 1;
}
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_strip_scans() { return strip_work.scans; }
EMSCRIPTEN_KEEPALIVE double pellarin_strip_blocks() { return static_cast<double>(strip_work.scan_blocks); }

// The refusal of a strip that passed the check but that the browser could not decode: libjpeg's code is not
// known here, 0 stands for it.
EMSCRIPTEN_KEEPALIVE void pellarin_refuse_undecodable_strip() {
  const std::string message = errors::JpegError(0);
  error = {errors::kJpegError, message, pellarin::ui::errors::UndecodedPictureReason(pellarin::kStripFile, message)};
}

// The refusal of a decoded strip smaller than one tile.
EMSCRIPTEN_KEEPALIVE void pellarin_refuse_small_strip(std::int32_t width, std::int32_t height) {
  error = {errors::kInvalidOperation, std::string(errors::kInvalidImageSize),
           pellarin::ui::errors::SmallPictureReason(pellarin::kStripFile, width, height, pellarin::kTilePixels,
                                     pellarin::kTilePixels)};
}

// Opens the clip in the input buffer within the desktop overlay's bounds: 1 when it plays, 0 with the refusal.
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_open_clip() {
  clip_bytes_read = 0;
  clip_budgeted = 0;
  try {
    overlay = pellarin::web::PrepareOverlay(std::span<const std::uint8_t>(input), media::kOverlayClipLimits,
                                            &clip_bytes_read, &clip_budgeted);
  } catch (const media::ClipError& e) {
    overlay = {};
    error = {errors::kException, std::string(errors::kCannotOpenClip),
             pellarin::ui::errors::UndecodedClipReason(pellarin::kClipFile, e.what())};
    return 0;
  }
  return 1;
}
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_clip_frames() { return static_cast<std::int32_t>(overlay.rgba.size()); }
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_clip_frame_ms() { return overlay.frame_ms; }
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_clip_frame_side() { return pellarin::web::kOverlaySide; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* pellarin_clip_frame(std::int32_t index) {
  if (index < 0 || index >= pellarin_clip_frames()) return nullptr;
  return overlay.rgba[static_cast<std::size_t>(index)].data();
}
EMSCRIPTEN_KEEPALIVE double pellarin_clip_frame_bytes_read() { return static_cast<double>(clip_bytes_read); }
EMSCRIPTEN_KEEPALIVE double pellarin_clip_budgeted_bytes() { return static_cast<double>(clip_budgeted); }

// The last refusal as the error box of a failed start-up shows it: the kind, the message, and the detail,
// which names the folder the file came from.
EMSCRIPTEN_KEEPALIVE const char* pellarin_error_kind() { return Text(error.kind); }
EMSCRIPTEN_KEEPALIVE const char* pellarin_error_message() { return Text(error.message); }
EMSCRIPTEN_KEEPALIVE const char* pellarin_error_detail(const char* folder) {
  return Text(pellarin::ui::errors::FolderDetail(folder, error.reason));
}

}  // extern "C"
