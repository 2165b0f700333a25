// ScaleDenominator and the words of a photo's size refusals.
#include "photo_limits.h"

#include <algorithm>

namespace media {

int ScaleDenominator(std::int64_t width, std::int64_t height, int kept_side) {
  const std::int64_t side = std::min(width, height);
  for (int denominator : {8, 4, 2})
    if ((side + denominator - 1) / denominator >= kept_side) return denominator;
  return 1;
}

std::string DecoderMemoryReason(std::int64_t width, std::int64_t height, std::int64_t decoder_bytes) {
  return AtSize(width, height) + " this multi-scan JPEG would need " + Megabytes(decoder_bytes) +
         " to decode, more than the " + Megabytes(kMaxDecoderBytes) + " allowed";
}

std::string DecodingWorkReason(std::int64_t width, std::int64_t height, std::int64_t blocks, std::int64_t max_blocks) {
  return AtSize(width, height) + " the JPEG is too large to decode (" + std::to_string(blocks) + " blocks, at most " +
         std::to_string(max_blocks) + ")";
}

std::string PictureMemoryReason(std::int64_t width, std::int64_t height, std::int64_t max_bytes) {
  return AtSize(width, height) + " it is larger than the " + Megabytes(max_bytes) + " a picture may take";
}

std::string TooManyScansReason(int max_scans) {
  return "the JPEG has more than " + std::to_string(max_scans) + " scans";
}

std::string ScanWorkReason(std::int64_t width, std::int64_t height, int scans, std::int64_t blocks,
                           std::int64_t max_blocks) {
  return AtSize(width, height) + " and " + std::to_string(scans) +
         " scans the JPEG would take more decoding work than allowed (" + std::to_string(blocks) +
         " blocks over its scans, at most " + std::to_string(max_blocks) + ")";
}

std::string CutShortJpegReason() { return "the JPEG is cut short or damaged"; }

std::string ArithmeticCodingReason() {
  return "the JPEG is arithmetic-coded, which web browsers do not decode";
}

}  // namespace media
