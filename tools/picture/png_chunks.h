// Walking a PNG's chunks before any decoder sees them: lengths, CRCs and the header's rules checked, the image
// data inflated and checked against its rows, the ancillary chunks that a picture does not need left out unread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pellarin::picture {

// The sides libpng accepts by default; a wider or taller PNG is refused before libpng sees it.
inline constexpr std::uint32_t kMaxPngSide = 1000000;
// The most bytes a colour profile (iCCP) may inflate to: a larger one is left out, unread by the decoder.
inline constexpr std::int64_t kMaxPngProfileBytes = std::int64_t{1} << 20;
// Inflating goes this many bytes at a time: a count may pass its bound by at most this.
inline constexpr std::size_t kPngInflateBytes = 64 * 1024;

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bit_depth = 0;
  int colour_type = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  bool interlaced = false;
};

// What a walk counted, as far as it got.
struct PngWalk {
  PngHeader header;
  int chunks = 0;                      // chunks walked, up to IEND
  int dropped = 0;                     // chunks left out, none of them inflated
  std::int64_t profile_bytes = 0;      // bytes inflated to check the first colour profile's size
  std::int64_t image_data_bytes = 0;   // bytes inflated to check the image data against its rows
  std::int64_t row_bytes = 0;          // what the rows need, filter bytes included (from the header)
};

// The PNG as its decoder is given it: the signature, then the whole chunks kept in their order: IHDR, PLTE
// (for a palette picture), the IDAT chunks, IEND, and before the image data the first of each chunk that sets
// the pixels' colours (tRNS, gAMA, cHRM, sRGB, and iCCP when it inflates to at most kMaxPngProfileBytes).
// Text (tEXt, zTXt, iTXt) and every other ancillary chunk are left out and never inflated.
struct PngPieces {
  std::vector<std::span<const std::uint8_t>> pieces;
  std::vector<std::span<const std::uint8_t>> image_data;  // the IDAT chunks' data, in order
  std::size_t size = 0;                                    // the pieces' bytes together
};

// Walks the chunks of `bytes`, which begin with PNG's signature. Refuses with Failure (what() the reason): a
// chunk cut short or failing its CRC, a type that is not four letters, an unknown critical chunk, a header that
// breaks PNG's rules or is over kMaxPngSide, a palette picture without its palette, no image data, no IEND.
// The image data is not inflated here (CheckPngImageData does).
PngPieces WalkPng(std::span<const std::uint8_t> bytes, PngWalk& walk);

// Inflates the image data, never more than its rows need and one byte, and refuses with Failure data that is
// not whole zlib, holds fewer or more bytes than the rows need, or a row whose filter type PNG does not know:
// the faults that would make libpng stop with an error of its own.
void CheckPngImageData(const PngPieces& png, PngWalk& walk);

}  // namespace pellarin::picture
