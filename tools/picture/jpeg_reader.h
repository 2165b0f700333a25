// Decoding a JPEG photo from memory with libjpeg, within bounds on its memory and on its work.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <span>

#include "jpeg_image.h"

namespace pellarin::picture {

// What one photo may cost. libjpeg keeps every DCT coefficient of a multi-scan (progressive or
// non-interleaved) file in memory, 128 bytes per 8 x 8 block of each component, whatever the output scale;
// and each scan visits every block it covers again.
struct JpegLimits {
  // libjpeg's own memory for one picture: a file needing more is refused from its header, and libjpeg is
  // held to it while decoding. 512 MiB is a progressive colour photo of about 170 megapixels.
  std::int64_t max_decoder_bytes = std::int64_t{512} << 20;
  // Scans begun, as for the game's strip.
  int max_scans = forms::TJPEGImage::kMaxScans;
  // Decoding work: the blocks the scans cover, summed as each scan begins (a one-component scan covers that
  // component's blocks, an interleaved scan its MCUs times the blocks of one). A 50-megapixel progressive photo
  // is about 6 million; 2^24 cheap refinement scans take about half a second (bench_picture).
  std::int64_t max_scan_blocks = std::int64_t{1} << 24;
  // The decoded pixels (4 bytes each, at the reduced scale): the same bound Qt puts on its images.
  std::int64_t max_output_bytes = std::int64_t{256} << 20;
};

// What a decode counted, as far as it got.
struct JpegCounts {
  int width = 0;  // from the header
  int height = 0;
  std::int64_t blocks = 0;         // 8 x 8 blocks of all components
  std::int64_t decoder_bytes = 0;  // the coefficient memory a multi-scan file asks for, else 0
  int scans = 0;                   // the highest scan number libjpeg began
  std::int64_t scan_blocks = 0;    // the blocks those scans cover, the work bound's measure
  bool started = false;            // decompression began (the header passed every check)
  int scale_denominator = 1;       // the picture was decoded at 1 / scale_denominator of its size
};

// The photo decoded at the largest of 1/8, 1/4, 1/2, 1/1 of its size that keeps at least `kept_side` pixels
// on its shorter side, in Format_RGB32, its Exif orientation applied and its embedded ICC profile set as its
// colour space. Refused with Failure (what() is the reason alone, without the file's name): a file that is
// not a whole JPEG (cut short, or damaged data that libjpeg would paper over), one over a limit, one that
// libjpeg cannot decode. `counts`, when given, receives what was counted, also when the photo is refused.
QImage DecodeJpeg(std::span<const std::uint8_t> bytes, int kept_side, const JpegLimits& limits = {},
                  JpegCounts* counts = nullptr);

}  // namespace pellarin::picture
