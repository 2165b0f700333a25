// The C functions of the page's photo path: a player's photo checked from its header as pellarin-picture bounds
// it (JPEG or PNG only; file size, pixels, decoding work and memory), and the size the page decodes it at.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "failure.h"
#include "jpeg_survey.h"
#include "load_errors.h"
#include "photo_limits.h"

std::vector<std::uint8_t>& InputBytes();  // load_checks.cpp

namespace {

namespace picture = pellarin::picture;

enum PhotoFormat : std::int32_t { kJpeg = 1, kPng = 2 };
enum PhotoVerdict : std::int32_t { kRefused = 0, kDecode = 1, kNeedsWholeFile = 2 };

std::string reason;           // why the last photo was refused, without its name
std::string text;
std::int32_t format = 0;
std::int32_t decode_width = 0, decode_height = 0;

std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

PhotoVerdict Refuse(std::string why) {
  reason = std::move(why);
  return kRefused;
}

// A JPEG as pellarin-picture's decoder bounds it from its header: libjpeg's memory for a multi-scan file, the
// blocks of the whole picture, and the pixels at the scale it is decoded at.
PhotoVerdict CheckJpeg(std::span<const std::uint8_t> bytes, bool whole) {
  const media::JpegSurvey survey = media::SurveyJpeg(bytes, picture::kPhotoLimits, true);
  if (!survey.header_read) {
    if (!whole) return kNeedsWholeFile;
    if (survey.verdict == media::JpegSurvey::Verdict::kLibraryError)
      return Refuse("the JPEG cannot be decoded (" + media::JpegErrorMessage(survey.library_code) + ")");
    return Refuse("the JPEG cannot be decoded");
  }
  constexpr std::int64_t kCoefficientBytes = 64 * 2;  // one block's DCT coefficients
  const std::int64_t decoder_bytes = survey.multi_scan ? survey.buffered_blocks * kCoefficientBytes : 0;
  if (decoder_bytes > picture::kMaxDecoderBytes)
    return Refuse(picture::DecoderMemoryReason(survey.width, survey.height, decoder_bytes));
  if (survey.image_blocks > picture::kPhotoLimits.max_scan_blocks)
    return Refuse(picture::DecodingWorkReason(survey.width, survey.height, survey.image_blocks,
                                              picture::kPhotoLimits.max_scan_blocks));
  const int denominator = picture::ScaleDenominator(survey.width, survey.height);
  decode_width = (survey.width + denominator - 1) / denominator;
  decode_height = (survey.height + denominator - 1) / denominator;
  const std::int64_t max_pixels = std::min(picture::kPhotoLimits.max_pixels, picture::kMaxPictureBytes / 4);
  if (std::int64_t{decode_width} * decode_height > max_pixels)
    return Refuse(picture::PictureMemoryReason(survey.width, survey.height, max_pixels * 4));
  return kDecode;
}

// A PNG as pellarin-picture bounds it: decoded whole, its pixels within the picture memory.
PhotoVerdict CheckPng(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kHeaderEnd = 8 + 8 + 13;  // signature, IHDR's length and type, its data
  if (bytes.size() < kHeaderEnd || BigEndian32(bytes, 12) != 0x49484452u) return Refuse("the PNG cannot be decoded");
  const std::int64_t width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
  const int bit_depth = bytes[24];
  if (width == 0 || height == 0) return Refuse("the PNG cannot be decoded");
  const std::int64_t pixel_bytes = bit_depth == 16 ? 8 : 4;
  if (width * height * pixel_bytes > picture::kMaxPictureBytes)
    return Refuse(picture::PictureMemoryReason(width, height, picture::kMaxPictureBytes));
  decode_width = static_cast<std::int32_t>(width);
  decode_height = static_cast<std::int32_t>(height);
  return kDecode;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE double pellarin_photo_max_file_bytes() {
  return static_cast<double>(picture::kPhotoLimits.max_file_bytes);
}

// Checks the photo whose first bytes (or all of them, `whole`) are in the input buffer, of `file_bytes` in all:
// 1 to decode it at pellarin_photo_width() × pellarin_photo_height(), 0 refused, 2 when its header goes on past
// the bytes given and the whole file is needed.
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_check_photo(double file_bytes, std::int32_t whole) {
  const std::span<const std::uint8_t> bytes(InputBytes());
  format = 0;
  decode_width = decode_height = 0;
  if (file_bytes > static_cast<double>(picture::kPhotoLimits.max_file_bytes))
    return Refuse(media::FileTooLargeReason(picture::kPhotoLimits.max_file_bytes));
  static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    format = kJpeg;
    return CheckJpeg(bytes, whole != 0);
  }
  if (bytes.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
    format = kPng;
    return CheckPng(bytes);
  }
  return Refuse(file_bytes == 0 ? "the file is empty" : "not a JPEG or PNG picture");
}
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_photo_format() { return format; }
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_photo_width() { return decode_width; }
EMSCRIPTEN_KEEPALIVE std::int32_t pellarin_photo_height() { return decode_height; }

// pellarin-picture's message for the refused photo named by the C string `name`: "cannot read 'name': <reason>".
EMSCRIPTEN_KEEPALIVE const char* pellarin_photo_refusal(const char* name) {
  text = "cannot read " + picture::Quoted(name) + ": " + reason;
  return text.c_str();
}

}  // extern "C"
