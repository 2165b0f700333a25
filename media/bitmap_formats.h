// media/bitmap_formats.h: uncompressed (BI_RGB) frames of 8, 24 and 32 bits into 0xFFRRGGBB pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "avi_headers.h"

namespace media {

// Bytes per row of an uncompressed frame of data_size bytes: rows padded to 4 bytes, or unpadded when the frame
// holds exactly that. Throws ClipError when the data is shorter than the picture.
std::size_t RgbFrameStride(const VideoFormat& format, std::size_t data_size);

// Converts one uncompressed frame into `pixels` (width*height, top-down). Rows are padded to 4 bytes; a frame that
// holds exactly the unpadded rows is also taken. Throws ClipError when the data is shorter than the picture.
void DecodeRgbFrame(const VideoFormat& format, std::span<const std::uint8_t> data, std::span<std::uint32_t> pixels);

// Palette indices (width*height, top-down) into 0xFFRRGGBB pixels.
void ApplyPalette(const VideoFormat& format, std::span<const std::uint8_t> indices, std::span<std::uint32_t> pixels);

}  // namespace media
