// The bounds a player's photo is read and decoded within: plain C++, so that pellarin-picture and the page's core
// keep the same (photo_check.h judges a photo by them; the words of its refusals are ui/error_texts.h's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "jpeg_bounds.h"

namespace media {

// What one photo may cost. libjpeg keeps every DCT coefficient of a multi-scan (progressive or
// non-interleaved) file in memory, 128 bytes per 8 x 8 block of each component, whatever the output scale;
// and each scan visits every block it covers again. A photo needs more than the game's strip:
inline constexpr JpegLimits kPhotoLimits{
    // The file bound pellarin-picture's ReadPicture keeps for every picture.
    .max_file_bytes = std::size_t{256} << 20,
    // The decoded pixels, at the reduced scale: 4 bytes each, the 256 MiB Qt puts on its images.
    .max_pixels = std::int64_t{1} << 26,
    // Scans begun, as for the game's strip.
    .max_scans = kJpegLimits.max_scans,
    // Decoding work: the blocks the scans cover, summed as each scan begins. A 50-megapixel progressive photo
    // is about 6 million; 2^24 cheap refinement scans take about half a second (bench_picture). The blocks of
    // the whole picture, from its header, are held to it too.
    .max_scan_blocks = std::int64_t{1} << 24,
};

// libjpeg's own memory for one photo: a file needing more is refused from its header, and libjpeg is held to it
// while decoding. 512 MiB is a progressive colour photo of about 170 megapixels.
inline constexpr std::int64_t kMaxDecoderBytes = std::int64_t{512} << 20;

// The memory a decoded picture may take, 4 bytes a pixel, 8 for a 16-bit PNG. The tool sets it as Qt's own bound
// on an image (QImageReader's allocation limit) before it reads, since Qt's default changed (128 MiB in Qt 6.4,
// 256 MiB from 6.5 on): one bound whatever the Qt, which the page keeps too. QT_IMAGEIO_MAXALLOC sets another.
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{128} << 20;

// Pixels kept on the short side of a JPEG decoded at reduced size: twice the hidden picture's side.
inline constexpr int kKeptSide = 640;

// Bytes of one row of an image `width` pixels wide at `bits` a pixel, padded to 32 bits as Qt pads its rows.
std::int64_t PaddedRowBytes(std::int64_t width, int bits);

// A PNG is decoded whole at `bits` a pixel, then reduced to 1 / PngReduction of its sides (keeping at least
// kKeptSide pixels on the shorter one) a band of PngBandOutputRows output rows at a time. What that takes at
// its peak: the decoded, reduced and band bytes together, or twice the reduced bytes (the reduced picture and
// the copies made of it afterwards), the larger.
int PngReduction(std::int64_t width, std::int64_t height);
int PngBandOutputRows(std::int64_t width, int reduction, int bits);
std::int64_t PngPeakBytes(std::int64_t width, std::int64_t height, int bits);

// The most bits a pixel pellarin-picture's decoder (Qt's PNG reader) takes for a PNG of `colour_type` and
// `bit_depth`, with or without a tRNS chunk: 8 for grey or a palette, 16 for 16-bit grey, 64 for 16-bit colour
// or alpha or 16-bit grey made transparent, 32 for the rest.
int PngDecodedBits(int colour_type, int bit_depth, bool transparency);

// The largest of 8, 4, 2 that keeps at least kept_side pixels on the shorter side at 1 / denominator, else 1.
int ScaleDenominator(std::int64_t width, std::int64_t height, int kept_side = kKeptSide);

}  // namespace media
