// media/avi_format.h: constants and small helpers of the AVI and BMP formats shared by the reader and the writer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace media {

inline constexpr std::uint32_t kAvifHasIndex = 0x10;     // avih flag: an idx1 follows the movi list
inline constexpr std::uint32_t kAviifKeyFrame = 0x10;    // idx1 entry flag
inline constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;

// Bytes in one row of an uncompressed bitmap: rows are padded to whole 32-bit words.
inline constexpr std::size_t RowStride(std::size_t width, std::size_t bits_per_pixel) {
  return (width * bits_per_pixel + 31) / 32 * 4;
}

}  // namespace media
