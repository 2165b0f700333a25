// media/bitmap_formats.cpp: row layout (padding, bottom-up or top-down) and pixel formats of uncompressed frames.
#include "bitmap_formats.h"

#include <cassert>
#include <string>

#include "avi_format.h"
#include "file_detail_texts.h"

namespace media {
namespace {

// Converts uncompressed rows and palette indices into opaque 0xFFRRGGBB pixels, top row first.
// DecodeRgbFrame takes its row length from RgbFrameStride, which throws if the data is too short,
// so that call must come before any pixel is read. ApplyPalette serves pictures already decoded to
// one index per pixel.
constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

}  // namespace

std::size_t RgbFrameStride(const VideoFormat& format, std::size_t data_size) {
  const auto width = static_cast<std::size_t>(format.width), height = static_cast<std::size_t>(format.height);
  const std::size_t padded = RowStride(width, static_cast<std::size_t>(format.bits_per_pixel));
  const std::size_t tight = width * static_cast<std::size_t>(format.bits_per_pixel) / 8;
  // Compared by division: the product of a large picture's sides could overflow.
  if (data_size / padded >= height) return padded;
  if (data_size % tight == 0 && data_size / tight == height) return tight;  // written without row padding
  throw ClipError(pellarin::ui::file_details::ShortUncompressedFrame(data_size, width, height, format.bits_per_pixel));
}

void DecodeRgbFrame(const VideoFormat& format, std::span<const std::uint8_t> data, std::span<std::uint32_t> pixels) {
  const auto width = static_cast<std::size_t>(format.width), height = static_cast<std::size_t>(format.height);
  assert(pixels.size() == width * height);
  const std::size_t bytes_per_pixel = static_cast<std::size_t>(format.bits_per_pixel) / 8;
  const std::size_t stride = RgbFrameStride(format, data.size());
  for (std::size_t y = 0; y < height; ++y) {
    // Bottom-up data stores the last row first: with height 3, output row 0 reads stored row 2.
    const std::size_t row = format.top_down ? y : height - 1 - y;
    const std::uint8_t* in = data.data() + row * stride;
    std::uint32_t* out = pixels.data() + y * width;
    for (std::size_t x = 0; x < width; ++x, in += bytes_per_pixel) {
      switch (format.bits_per_pixel) {
        case 8: out[x] = format.palette[in[0]]; break;
        case 24:
        // Stored order is blue, green, red; the fourth byte of a 32-bit pixel is ignored and alpha
        // is set to 0xFF.
        case 32: out[x] = Rgb(in[2], in[1], in[0]); break;
        default: assert(false);
      }
    }
  }
}

void ApplyPalette(const VideoFormat& format, std::span<const std::uint8_t> indices, std::span<std::uint32_t> pixels) {
  // Both spans must be the same length, since the loop is bounded by the indices alone.
  assert(indices.size() == pixels.size());
  for (std::size_t i = 0; i < indices.size(); ++i) pixels[i] = format.palette[indices[i]];
}

}  // namespace media
