// Reading the player's photo (and the game's faces): JPEG or PNG told apart by their first bytes, nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include <QImage>

#include "jpeg_reader.h"
#include "png_chunks.h"

namespace pellarin::picture {

// Files larger than this are refused before a byte is read.
inline constexpr std::size_t kMaxPictureFileBytes = media::kPhotoLimits.max_file_bytes;

// What reading a PNG counted: the chunk walk, then the images the reading allocated. A PNG's pixels are
// decoded by Qt whole, in the format Qt picks for it, then reduced band by band to an opaque RGB32 picture at
// 1 / reduction of its sides, keeping at least media::kKeptSide pixels on the shorter one; the decoded picture
// goes once the reduced one is made.
struct PngCounts : PngWalk {
  int qt_bits_per_pixel = 0;     // of the format Qt decodes the PNG into
  int reduction = 1;
  std::int64_t peak_bytes = 0;   // reckoned from the header before decoding, and held to Qt's allocation limit:
                                 // the decoded, reduced and band bytes together, or twice the reduced bytes
                                 // (the reduced picture and the copies made of it afterwards), the larger
  bool decoded = false;          // Qt's reader was asked for the pixels (every check before it passed)
  std::int64_t decoded_bytes = 0;  // the picture as Qt decoded it (its QImage's bytes)
  std::int64_t reduced_bytes = 0;  // the reduced, opaque picture
  std::int64_t band_bytes = 0;     // the largest band of rows copied and converted at once
};

// Decodes a JPEG (DecodeJpeg, keeping media::kKeptSide pixels, the decoded pixels within Qt's allocation limit) or
// a PNG (its chunks walked and checked first, WalkPng and CheckPngImageData, so that Qt's own PNG reader,
// asked for nothing else, meets only the chunks the picture needs and never fails on its own; refused before
// decoding when PngCounts::peak_bytes is over Qt's allocation limit). Any other content is refused: no other
// decoder is ever reached. The result is upright and in sRGB when it carried another colour profile; a PNG's
// is opaque. Throws Failure whose what() is the reason alone. `jpeg_counts` and `png_counts` receive what a
// decode counted, also when it was refused.
QImage DecodePicture(std::span<const std::uint8_t> bytes, JpegCounts* jpeg_counts = nullptr,
                     PngCounts* png_counts = nullptr);

// The same from a file, opened without blocking and only when it is a regular file of at most
// kMaxPictureFileBytes, and judged by media::CheckPhoto before it is decoded, as the page judges it: a photo
// the check refuses reaches no decoder. Throws Failure "cannot read '<path>': <reason>".
QImage ReadPicture(const std::filesystem::path& path);

}  // namespace pellarin::picture
