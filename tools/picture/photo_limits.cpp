// ScaleDenominator and the words of a photo's size refusals.
#include "photo_limits.h"

#include <algorithm>

#include "failure.h"

namespace pellarin::picture {

// Picks how far a JPEG may be shrunk while decoding and words the refusals for size. The division
// rounds up, as libjpeg does for its scaled sides: with 640 kept, a short side of 5113 gives (5113
// + 7) / 8 = 640 and so 8, while 5112 gives 639 and falls to 4. The denominators are tried from
// the largest down, so the first that fits is the cheapest decode.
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

}  // namespace pellarin::picture
