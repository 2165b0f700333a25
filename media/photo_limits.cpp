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

std::int64_t PaddedRowBytes(std::int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

int PngReduction(std::int64_t width, std::int64_t height) {
  return static_cast<int>(std::max<std::int64_t>(1, std::min(width, height) / kKeptSide));
}

int PngBandOutputRows(std::int64_t width, int reduction, int bits) {
  constexpr std::int64_t kBandBudget = std::int64_t{4} << 20;  // a few megabytes of rows reduced at once
  const std::int64_t per_output_row = (PaddedRowBytes(width, bits) + PaddedRowBytes(width, 32)) * reduction;
  return static_cast<int>(std::clamp<std::int64_t>(kBandBudget / per_output_row, 1, 64));
}

int PngDecodedBits(int colour_type, int bit_depth, bool transparency) {
  const bool grey_or_palette = colour_type == 0 || colour_type == 3;
  if (bit_depth == 16) return colour_type == 0 && !transparency ? 16 : 64;
  return grey_or_palette && !transparency ? 8 : 32;
}

std::int64_t PngPeakBytes(std::int64_t width, std::int64_t height, int bits) {
  const std::int64_t f = PngReduction(width, height);
  const std::int64_t decoded = PaddedRowBytes(width, bits) * height;
  const std::int64_t reduced = PaddedRowBytes((width + f - 1) / f, 32) * ((height + f - 1) / f);
  const std::int64_t band = std::min<std::int64_t>(height, PngBandOutputRows(width, static_cast<int>(f), bits) * f) *
                            (PaddedRowBytes(width, bits) + PaddedRowBytes(width, 32));
  return std::max(decoded + reduced + band, 2 * reduced);
}

}  // namespace media
