// Baseline JPEG encoding through libjpeg's own compressor API.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

namespace pellarin::data {

// Encodes the image as a baseline JPEG, YCbCr without chroma subsampling (8 x 8 blocks line up with 40 x 40 tiles,
// so no tile bleeds into its neighbour), with optimised Huffman tables. Same pixels in, same bytes out.
// Throws std::runtime_error if libjpeg reports a fatal error.
std::vector<std::uint8_t> EncodeJpeg(const QImage& image, int quality);

}  // namespace pellarin::data
