// The words of every error, in plain C++: a failed start-up's kinds (as the error box shows them), messages and
// sentences, and the reasons a data file or a photo is refused, for the desktop, the page and the tools.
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

// ---- the start-up error box ----------------------------------------------------------------------------------
// The box's first line, a sentence that names the error's kind and gives its message:
// "Pellarin could not start: Cannot open file graphics (error kind EFOpenError)."
inline std::string StartupErrorHeadline(const std::string& program, const std::string& kind, const std::string& message) {
  return program + " could not start: " + message + " (error kind " + kind + ").";
}

// The line that says why the program's files were looked for in that folder. `reason` is what the command
// that started the program said ("the game was started from the menu, and ..."); without one, the rule that
// the program reads its files from the folder it was started in.
inline std::string FolderReasonLine(const std::string& program, const std::string& reason) {
  if (reason.empty()) return program + " reads its files from the folder it was started in.";
  return program + " played this folder because " + reason + ".";
}

// ---- why the data files were refused (media's LoadError carries them), on the desktop and the page --------------
// ReadRegularFile's words for a file over its bound: "larger than 4194304 bytes".
inline std::string FileTooLargeReason(std::size_t max_bytes) { return "larger than " + std::to_string(max_bytes) + " bytes"; }
// The page's reasons for a file that came too slowly: at fewer than `min_bytes_per_second` on average once
// `grace_seconds` had passed, or with no byte for `stall_seconds`.
inline std::string TooSlowReason(int min_bytes_per_second, int grace_seconds) {
  return "it came too slowly (fewer than " + std::to_string(min_bytes_per_second) + " bytes a second after " +
         std::to_string(grace_seconds) + " seconds)";
}
inline std::string StalledReason(int stall_seconds) {
  return "no more of it came for " + std::to_string(stall_seconds) + " seconds";
}
// "cannot read picture 'graphics': <why>" and "picture 'graphics' cannot be decoded: <why>".
inline std::string UnreadPictureReason(const std::string& file, const std::string& why) {
  return "cannot read picture '" + file + "': " + why;
}
inline std::string UndecodedPictureReason(const std::string& file, const std::string& why) {
  return "picture '" + file + "' cannot be decoded: " + why;
}
// "picture 'graphics' is 39 x 40 pixels, smaller than one tile of 40 x 40".
inline std::string SmallPictureReason(const std::string& file, int width, int height, int tile_width, int tile_height) {
  return "picture '" + file + "' is " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels, smaller than one tile of " + std::to_string(tile_width) + " x " + std::to_string(tile_height);
}
// "cannot read clip 'pellarin.vid': <why>" and "clip 'pellarin.vid': <why>".
inline std::string UnreadClipReason(const std::string& path, const std::string& why) {
  return "cannot read clip '" + path + "': " + why;
}
inline std::string UndecodedClipReason(const std::string& path, const std::string& why) { return "clip '" + path + "': " + why; }
// The box's detail: "In the folder <folder>: <reason>".
inline std::string FolderDetail(const std::string& folder, const std::string& reason) {
  return "In the folder " + folder + ": " + reason;
}

// ---- why a photo was refused (media's CheckPhoto, pellarin-picture's decoders, the page) ---------------------------
// "at W x H pixels", the way every size refusal names the picture's size.
inline std::string AtSize(long long width, long long height) {
  return "at " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
}
// "N megabytes", rounded up, the way every size refusal names a bound.
inline std::string Megabytes(std::int64_t bytes) {
  return std::to_string((bytes + (std::int64_t{1} << 20) - 1) >> 20) + " megabytes";
}
// The reasons a photo is refused for its size, each beginning "at W x H pixels".
inline std::string DecoderMemoryReason(std::int64_t width, std::int64_t height, std::int64_t decoder_bytes,
                                       std::int64_t max_decoder_bytes) {
  return AtSize(width, height) + " this multi-scan JPEG would need " + Megabytes(decoder_bytes) +
         " to decode, more than the " + Megabytes(max_decoder_bytes) + " allowed";
}
inline std::string DecodingWorkReason(std::int64_t width, std::int64_t height, std::int64_t blocks, std::int64_t max_blocks) {
  return AtSize(width, height) + " the JPEG is too large to decode (" + std::to_string(blocks) + " blocks, at most " +
         std::to_string(max_blocks) + ")";
}
inline std::string PictureMemoryReason(std::int64_t width, std::int64_t height, std::int64_t max_bytes) {
  return AtSize(width, height) + " it is larger than the " + Megabytes(max_bytes) + " a picture may take";
}
// The reasons a JPEG photo is refused for its scans: more of them than max_scans, or more blocks over them (as
// the scan that passed the bound began) than max_blocks.
inline std::string TooManyScansReason(int max_scans) { return "the JPEG has more than " + std::to_string(max_scans) + " scans"; }
inline std::string ScanWorkReason(std::int64_t width, std::int64_t height, int scans, std::int64_t blocks,
                                  std::int64_t max_blocks) {
  return AtSize(width, height) + " and " + std::to_string(scans) +
         " scans the JPEG would take more decoding work than allowed (" + std::to_string(blocks) +
         " blocks over its scans, at most " + std::to_string(max_blocks) + ")";
}
// A JPEG whose data ends before its end-of-image marker.
inline std::string CutShortJpegReason() { return "the JPEG is cut short or damaged"; }
// A JPEG coded with arithmetic coding, which the page's browser cannot decode: refused by both for the same verdict.
inline std::string ArithmeticCodingReason() { return "the JPEG is arithmetic-coded, which web browsers do not decode"; }

}  // namespace pellarin::ui::errors
