// PNG files built chunk by chunk for the picture tool's tests: raw rows deflated with zlib, any chunk with its
// CRC, and the hostile ones: text and profile bombs, short or damaged image data, huge headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pellarin::picture::test {

using Bytes = std::vector<std::uint8_t>;

Bytes Deflate(const Bytes& raw, int level = 9);
// A whole chunk: length, type, data and CRC (`crc_error` adds 1 to the right CRC).
Bytes Chunk(const std::string& type, const Bytes& data, bool crc_error = false);
// An IHDR's 13 bytes.
Bytes Header(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type, bool interlaced = false);

// The rows of a non-interlaced picture, each with filter type 0: `row_bytes` bytes of a pattern after it.
Bytes Rows(std::uint32_t height, std::size_t row_bytes);

// Signature, IHDR, `before` (whole chunks), one IDAT of `image_data`, `after`, IEND.
Bytes BuildPng(const Bytes& header, const Bytes& image_data, const Bytes& before = {}, const Bytes& after = {});

// A 100 x 100 RGB picture with `chunks` zTXt chunks before its image data and as many iTXt chunks after it,
// each inflating to `inflated_each` letters.
Bytes TextBomb(int chunks, std::size_t inflated_each);
// A 100 x 100 RGB picture whose iCCP profile inflates to `inflated` bytes, repeated `chunks` times.
Bytes ProfileBomb(int chunks, std::size_t inflated);

}  // namespace pellarin::picture::test
