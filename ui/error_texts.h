// The errors a failed start-up reports, in plain C++: each kind's name, as the error box shows it, and its message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellarin::ui::errors {

// The title of the box that reports a failed start-up.
inline constexpr std::string_view kStartupErrorTitle = "Application Error";

// The kinds, by the class names the forms' errors carry.
inline constexpr std::string_view kException = "Exception";
inline constexpr std::string_view kFileOpenError = "EFOpenError";          // a file that cannot be opened
inline constexpr std::string_view kJpegError = "EJPEG";                    // libjpeg's fatal errors
inline constexpr std::string_view kInvalidOperation = "EInvalidOperation";  // a picture smaller than one tile

// The messages.
inline std::string CannotOpenFile(std::string_view name) { return "Cannot open file " + std::string(name); }
inline constexpr std::string_view kCannotOpenClip = "Cannot open AVI";
inline constexpr std::string_view kInvalidImageSize = "Invalid image size";
// libjpeg's message code of a fatal error.
inline std::string JpegError(int code) { return "JPEG error #" + std::to_string(code); }
// The JPEG bounds (media/jpeg_bounds.h) a file or its decode passed.
inline std::string JpegFileTooLarge(std::size_t bytes, std::size_t max_bytes) {
  return "JPEG file too large: " + std::to_string(bytes) + " bytes (at most " + std::to_string(max_bytes) + ")";
}
inline std::string JpegTooLarge(std::int64_t width, std::int64_t height, std::int64_t max_pixels) {
  return "JPEG image too large to decode: " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels (at most " + std::to_string(max_pixels) + ")";
}
inline std::string JpegTooManyScans(int max_scans) {
  return "JPEG error: more than " + std::to_string(max_scans) + " scans";
}
inline std::string JpegTooManyBlocks(std::int64_t max_scan_blocks) {
  return "JPEG error: more than " + std::to_string(max_scan_blocks) + " blocks to decode over all scans";
}

}  // namespace pellarin::ui::errors
