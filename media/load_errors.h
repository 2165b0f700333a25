// The kinds and messages a failed load of the game's data files is reported with: the desktop's error box
// raises them through the forms layer, the page's core hands the same words to the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "error_texts.h"

namespace media {

// The error kinds by the class names the error box shows ("Exception EJPEG.").
namespace error_kind {
// The names are ui/error_texts.h's, which the page's tables and the error box read too.
inline constexpr const char* Exception = pellarin::ui::errors::kException.data();
inline constexpr const char* EFOpenError = pellarin::ui::errors::kFileOpenError.data();  // a file that cannot be opened
inline constexpr const char* EJPEG = pellarin::ui::errors::kJpegError.data();  // libjpeg's errors and the bounds
inline constexpr const char* EInvalidOperation = pellarin::ui::errors::kInvalidOperation.data();
}  // namespace error_kind

// A refusal as the error box gives it: the kind, the message, and the reason for a person (the box's detail
// without the folder it names).
struct LoadError {
  std::string kind;
  std::string message;
  std::string reason;
};

// ---- messages ----------------------------------------------------------------------------------------------
inline constexpr const char* kCannotOpenAvi = pellarin::ui::errors::kCannotOpenClip.data();
inline constexpr const char* kInvalidImageSize = pellarin::ui::errors::kInvalidImageSize.data();
std::string CannotOpenFileMessage(const std::string& name);  // "Cannot open file graphics"
std::string JpegErrorMessage(int library_code);              // "JPEG error #53"
std::string JpegFileTooLargeMessage(std::size_t bytes, std::size_t max_bytes);
std::string JpegTooLargeMessage(std::int64_t width, std::int64_t height, std::int64_t max_pixels);
std::string JpegTooManyScansMessage(int max_scans);
std::string JpegTooManyBlocksMessage(std::int64_t max_scan_blocks);

// ---- reasons ------------------------------------------------------------------------------------------------
// ReadRegularFile's words for a file over its bound: "larger than 4194304 bytes".
std::string FileTooLargeReason(std::size_t max_bytes);
// The page's reasons for a file that came too slowly: at fewer than `min_bytes_per_second` on average once
// `grace_seconds` had passed, or with no byte for `stall_seconds`.
std::string TooSlowReason(int min_bytes_per_second, int grace_seconds);
std::string StalledReason(int stall_seconds);
// "cannot read picture 'graphics': <why>" and "picture 'graphics' cannot be decoded: <why>".
std::string UnreadPictureReason(const std::string& file, const std::string& why);
std::string UndecodedPictureReason(const std::string& file, const std::string& why);
// "picture 'graphics' is 39 x 40 pixels, smaller than one tile of 40 x 40".
std::string SmallPictureReason(const std::string& file, int width, int height, int tile_width, int tile_height);
// "cannot read clip 'pellarin.vid': <why>" and "clip 'pellarin.vid': <why>".
std::string UnreadClipReason(const std::string& path, const std::string& why);
std::string UndecodedClipReason(const std::string& path, const std::string& why);
// The box's detail: "In the folder <folder>: <reason>".
std::string FolderDetail(const std::string& folder, const std::string& reason);

}  // namespace media
