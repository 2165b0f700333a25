// Decoding a JPEG photo from memory with libjpeg, within bounds on its memory and on its work.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <span>

#include "jpeg_limits.h"

namespace pellarin::picture {

// What one photo may cost. libjpeg keeps every DCT coefficient of a multi-scan (progressive or
// non-interleaved) file in memory, 128 bytes per 8 x 8 block of each component, whatever the output scale;
// and each scan visits every block it covers again. A photo needs more than the game's strip:
inline constexpr forms::JpegLimits kPhotoLimits{
    // The file bound ReadPicture keeps for every picture (kMaxPictureFileBytes).
    .max_file_bytes = std::size_t{256} << 20,
    // The decoded pixels, at the reduced scale: 4 bytes each, the 256 MiB Qt puts on its images.
    .max_pixels = std::int64_t{1} << 26,
    // Scans begun, as for the game's strip.
    .max_scans = forms::kJpegLimits.max_scans,
    // Decoding work: the blocks the scans cover, summed as each scan begins. A 50-megapixel progressive photo
    // is about 6 million; 2^24 cheap refinement scans take about half a second (bench_picture). The blocks of
    // the whole picture, from its header, are held to it too.
    .max_scan_blocks = std::int64_t{1} << 24,
};

// libjpeg's own memory for one photo: a file needing more is refused from its header, and libjpeg is held to it
// while decoding. 512 MiB is a progressive colour photo of about 170 megapixels.
inline constexpr std::int64_t kMaxDecoderBytes = std::int64_t{512} << 20;

// What a decode counted, as far as it got: the scans begun (the highest scan number libjpeg began) and the
// blocks they cover, the work bound's measure, and these.
struct JpegCounts : forms::JpegWork {
  int width = 0;  // from the header
  int height = 0;
  std::int64_t blocks = 0;         // 8 x 8 blocks of all components
  std::int64_t decoder_bytes = 0;  // the coefficient memory a multi-scan file asks for, else 0
  bool started = false;            // decompression began (the header passed every check)
  int scale_denominator = 1;       // the picture was decoded at 1 / scale_denominator of its size
};

// The photo decoded at the largest of 1/8, 1/4, 1/2, 1/1 of its size that keeps at least `kept_side` pixels
// on its shorter side, in Format_RGB32, its Exif orientation applied and its embedded ICC profile set as its
// colour space. Refused with Failure (what() is the reason alone, without the file's name): a file that is
// not a whole JPEG (cut short, or damaged data that libjpeg would paper over), one over a limit, one that
// libjpeg cannot decode. `counts`, when given, receives what was counted, also when the photo is refused.
QImage DecodeJpeg(std::span<const std::uint8_t> bytes, int kept_side, const forms::JpegLimits& limits = kPhotoLimits,
                  JpegCounts* counts = nullptr);

}  // namespace pellarin::picture
