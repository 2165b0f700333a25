// WalkPng: a PNG's chunks walked before any decoder sees them (lengths, CRCs and the header's rules checked, the
// ancillary chunks that a picture does not need left out unread), and PngRefused, its refusal. Plain C++: the
// page's core and pellarin-picture walk a photo alike; pellarin-picture also inflates what it keeps (png_chunks.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

namespace media {

// A PNG refused by its walk; what() is the reason, without the file's name.
class PngRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sides libpng accepts by default; a wider or taller PNG is refused before libpng sees it.
inline constexpr std::uint32_t kMaxPngSide = 1000000;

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
  bool transparency = false;           // a tRNS chunk before the image data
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

// One pass of the image data: `rows` rows of `row_bytes` bytes each, filter byte included; an interlaced
// picture has up to seven (Adam7).
struct PngPass {
  std::int64_t rows;
  std::int64_t row_bytes;
};
std::vector<PngPass> PngPasses(const PngHeader& header);

// Whether the first colour profile (an iCCP chunk's data) is kept for the decoder: true keeps it, false leaves
// it out. It may count what it inflated into `inflated`.
using PngProfileFits = std::function<bool(std::span<const std::uint8_t> data, std::int64_t& inflated)>;

// Walks the chunks of `bytes`, which begin with PNG's signature. Refuses with PngRefused: a chunk cut short or
// failing its CRC, a type that is not four letters, an unknown critical chunk, a header that breaks PNG's rules
// or is over kMaxPngSide, a palette picture without its palette, no image data, no IEND. The image data is not
// inflated here.
PngPieces WalkPng(std::span<const std::uint8_t> bytes, PngWalk& walk, const PngProfileFits& profile_fits);

// PNG's chunk checksum: CRC-32 over a chunk's type and data.
std::uint32_t PngCrc(std::span<const std::uint8_t> type_and_data);

}  // namespace media
