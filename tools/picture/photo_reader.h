// Reading the player's photo (and the game's faces): JPEG or PNG told apart by their first bytes, nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include <QImage>

#include "jpeg_reader.h"

namespace pellarin::picture {

enum class PictureFormat { kOther, kJpeg, kPng };

// JPEG when the bytes begin with a start-of-image marker, PNG when they begin with PNG's signature.
PictureFormat FormatOf(std::span<const std::uint8_t> bytes);

// Files larger than this are refused before a byte is read.
inline constexpr std::size_t kMaxPictureFileBytes = kPhotoLimits.max_file_bytes;

// Decodes a JPEG (DecodeJpeg, keeping kKeptSide pixels, the decoded pixels within Qt's allocation limit) or
// a PNG (Qt's own PNG reader alone, asked for nothing else; refused before decoding when its pixels would take
// more than Qt's allocation limit, and when the file is cut short). Any other content is refused: no other
// decoder is ever reached. The result is upright and in sRGB when it carried another colour profile.
// Throws Failure whose what() is the reason alone. `jpeg_counts` receives what a JPEG decode counted.
QImage DecodePicture(std::span<const std::uint8_t> bytes, JpegCounts* jpeg_counts = nullptr);

// The same from a file, opened without blocking and only when it is a regular file of at most
// kMaxPictureFileBytes. Throws Failure "cannot read '<path>': <reason>".
QImage ReadPicture(const std::filesystem::path& path);

}  // namespace pellarin::picture
