// Walking a PNG's chunks before any decoder sees them (media's walk, its colour profile inflated to size it) and
// its image data inflated and checked against its rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "png_walk.h"

namespace pellarin::picture {

// The most bytes a colour profile (iCCP) may inflate to: a larger one is left out, unread by the decoder.
inline constexpr std::int64_t kMaxPngProfileBytes = std::int64_t{1} << 20;
// Inflating goes this many bytes at a time: a count may pass its bound by at most this.
inline constexpr std::size_t kPngInflateBytes = 64 * 1024;

using PngHeader = media::PngHeader;
using PngWalk = media::PngWalk;
using PngPieces = media::PngPieces;

// media::WalkPng, its refusal thrown as Failure (what() the reason), the first colour profile kept when it
// inflates to at most kMaxPngProfileBytes. The image data is not inflated here (CheckPngImageData does).
PngPieces WalkPng(std::span<const std::uint8_t> bytes, PngWalk& walk);

// Inflates the image data, never more than its rows need and one byte, and refuses with Failure data that is
// not whole zlib, holds fewer or more bytes than the rows need, or a row whose filter type PNG does not know:
// the faults that would make libpng stop with an error of its own.
void CheckPngImageData(const PngPieces& png, PngWalk& walk);

}  // namespace pellarin::picture
