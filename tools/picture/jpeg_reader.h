// Decoding a JPEG photo from memory with libjpeg, within bounds on its memory and on its work.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <span>

#include "jpeg_bounds.h"
#include "photo_limits.h"

namespace pellarin::picture {

// What a decode counted, as far as it got: the scans begun (the highest scan number libjpeg began) and the
// blocks they cover, the work bound's measure, and these.
struct JpegCounts : media::JpegWork {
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
QImage DecodeJpeg(std::span<const std::uint8_t> bytes, int kept_side, const media::JpegLimits& limits = media::kPhotoLimits,
                  JpegCounts* counts = nullptr);

}  // namespace pellarin::picture
