// media/rle8.h: BI_RLE8 frame coding (key frames, delta frames against the previous picture) and decoding.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace media {

// Codes a whole picture (width*height palette indices, top-down) as a self-contained bottom-up RLE8 bitmap.
std::vector<std::uint8_t> EncodeRle8Key(std::span<const std::uint8_t> picture, int width, int height);

// Codes only the pixels of `picture` that differ from `previous`, moving over the rest with skips.
std::vector<std::uint8_t> EncodeRle8Delta(std::span<const std::uint8_t> previous, std::span<const std::uint8_t> picture,
                                          int width, int height);

// Applies one RLE8 bitmap to `picture` (width*height indices, top-down); pixels it does not reach keep their values.
// Runs that pass the right edge are clipped. Throws ClipError when the data stops inside a code or a skip leaves
// the picture.
void DecodeRle8(std::span<const std::uint8_t> data, int width, int height, std::span<std::uint8_t> picture);

}  // namespace media
