// CheckPhoto: the JPEG survey and the PNG walk, held to the photo's bounds in the order a decoder meets them.
#include "photo_check.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "error_texts.h"
#include "file_detail_texts.h"
#include "load_errors.h"
#include "photo_limits.h"
#include "png_walk.h"

namespace media {
namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void CheckJpeg(std::span<const std::uint8_t> bytes, PhotoCheck& check) {
  JpegLimits limits = kPhotoLimits;
  limits.max_pixels = std::numeric_limits<std::int64_t>::max();  // the decoded pixels are bounded at their scale
  const JpegSurvey survey = SurveyJpeg(bytes, limits);
  check.jpeg = survey;
  const auto library = [&] { return pellarin::ui::file_details::JpegUndecodable(survey.library_code); };
  if (!survey.header_read) {
    check.refusal = library();
    return;
  }
  if (survey.arithmetic) {
    check.refusal = pellarin::ui::errors::ArithmeticCodingReason();
    return;
  }
  constexpr std::int64_t kCoefficientBytes = 64 * 2;  // one block's DCT coefficients
  const std::int64_t decoder_bytes = survey.multi_scan ? survey.buffered_blocks * kCoefficientBytes : 0;
  const int denominator = ScaleDenominator(survey.width, survey.height);
  check.decode_width = (survey.width + denominator - 1) / denominator;
  check.decode_height = (survey.height + denominator - 1) / denominator;
  const std::int64_t max_pixels = std::min(kPhotoLimits.max_pixels, kMaxPictureBytes / 4);
  if (decoder_bytes > kMaxDecoderBytes) {
    check.refusal = pellarin::ui::errors::DecoderMemoryReason(survey.width, survey.height, decoder_bytes, kMaxDecoderBytes);
  } else if (survey.image_blocks > kPhotoLimits.max_scan_blocks) {
    check.refusal = pellarin::ui::errors::DecodingWorkReason(survey.width, survey.height, survey.image_blocks, kPhotoLimits.max_scan_blocks);
  } else if (check.decode_width * check.decode_height > max_pixels) {
    check.refusal = pellarin::ui::errors::PictureMemoryReason(survey.width, survey.height, max_pixels * 4);
  } else if (survey.verdict == JpegSurvey::Verdict::kTooManyScans) {
    check.refusal = pellarin::ui::errors::TooManyScansReason(kPhotoLimits.max_scans);
  } else if (survey.verdict == JpegSurvey::Verdict::kTooManyBlocks) {
    check.refusal = pellarin::ui::errors::ScanWorkReason(survey.width, survey.height, survey.work.scans, survey.work.scan_blocks,
                                   kPhotoLimits.max_scan_blocks);
  } else if (survey.verdict == JpegSurvey::Verdict::kLibraryError) {
    check.refusal = library();
  } else if (survey.bytes_walked > bytes.size()) {
    check.refusal = pellarin::ui::errors::CutShortJpegReason();
  }
}

void CheckPng(std::span<const std::uint8_t> bytes, PhotoCheck& check) {
  PngWalk walk;
  try {
    // Whether a colour profile is kept for the decoder is no part of the verdict.
    WalkPng(bytes, walk, [](std::span<const std::uint8_t>, std::int64_t&) { return true; });
  } catch (const PngRefused& e) {
    check.refusal = e.what();
    return;
  }
  // Reckoned as pellarin-picture's decoder reckons it (Qt's reader holds the picture to the bound as though it
  // took at least 32 bits a pixel).
  const std::int64_t width = walk.header.width, height = walk.header.height;
  const int bits = PngDecodedBits(walk.header.colour_type, walk.header.bit_depth, walk.transparency);
  if (PaddedRowBytes(width, std::max(bits, 32)) * height > kMaxPictureBytes ||
      PngPeakBytes(width, height, bits) > kMaxPictureBytes) {
    check.refusal = pellarin::ui::errors::PictureMemoryReason(width, height, kMaxPictureBytes);
    return;
  }
  check.decode_width = width;
  check.decode_height = height;
}

}  // namespace

PhotoFormat PhotoFormatOf(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return PhotoFormat::kJpeg;
  if (bytes.size() >= sizeof kPngSignature &&
      std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
    return PhotoFormat::kPng;
  return PhotoFormat::kOther;
}

PhotoCheck CheckPhoto(std::span<const std::uint8_t> bytes) {
  PhotoCheck check;
  check.format = PhotoFormatOf(bytes);
  switch (check.format) {
    case PhotoFormat::kJpeg:
      CheckJpeg(bytes, check);
      break;
    case PhotoFormat::kPng:
      CheckPng(bytes, check);
      break;
    case PhotoFormat::kOther:
      check.refusal = bytes.empty() ? pellarin::ui::file_details::kEmptyFile : pellarin::ui::file_details::kNotJpegOrPng;
      break;
  }
  return check;
}

}  // namespace media
