// WalkPng: the chunk list checked by hand, with a CRC of its own, so that a decoder meets only chunks it cannot
// stumble on and never inflates text.
#include "png_walk.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "photo_limits.h"
#include "file_detail_texts.h"

namespace media {
namespace {

namespace details = pellarin::ui::file_details;

constexpr std::size_t kSignatureBytes = 8;
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;  // PNG's own limit on a chunk's length

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

bool IsType(const std::uint8_t* type, const char (&name)[5]) { return std::memcmp(type, name, 4) == 0; }

bool Letters(const std::uint8_t* type) {
  return std::all_of(type, type + 4, [](std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// A chunk's type as its four letters.
std::string TypeName(const std::uint8_t* type) { return std::string(type, type + 4); }

[[noreturn]] void CutShort() { throw PngRefused(details::kPngCutShort); }
[[noreturn]] void BadHeader(const std::string& why) { throw PngRefused(details::PngBadHeader(why)); }

int Channels(int colour_type) {
  switch (colour_type) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

PngHeader ReadHeader(std::span<const std::uint8_t> data) {
  if (data.size() != 13) BadHeader(details::PngHeaderSize(data.size()));
  PngHeader header;
  header.width = BigEndian32(&data[0]);
  header.height = BigEndian32(&data[4]);
  header.bit_depth = data[8];
  header.colour_type = data[9];
  if (header.width == 0 || header.height == 0) BadHeader(details::kNoPixels);
  if (header.width > kMaxPngSide || header.height > kMaxPngSide)
    throw PngRefused(details::PngTooLarge(header.width, header.height, kMaxPngSide));
  const int depth = header.bit_depth;
  bool depth_fits = false;
  switch (header.colour_type) {
    case 0: depth_fits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 3: depth_fits = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 2:
    case 4:
    case 6: depth_fits = depth == 8 || depth == 16; break;
    default: BadHeader(details::UnknownColourType(header.colour_type));
  }
  if (!depth_fits)
    BadHeader(details::DepthNotAllowed(depth, header.colour_type));
  if (data[10] != 0) BadHeader(details::CompressionMethod(data[10]));
  if (data[11] != 0) BadHeader(details::FilterMethod(data[11]));
  if (data[12] > 1) BadHeader(details::InterlaceMethod(data[12]));
  header.interlaced = data[12] == 1;
  return header;
}

// The bytes of one row of `width` pixels, its filter byte not counted.
std::int64_t RowBytes(const PngHeader& header, std::int64_t width) {
  return (width * Channels(header.colour_type) * header.bit_depth + 7) / 8;
}

std::array<std::uint32_t, 256> CrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t crc = n;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320u ^ crc >> 1 : crc >> 1;
    table[n] = crc;
  }
  return table;
}

}  // namespace

std::vector<PngPass> PngPasses(const PngHeader& header) {
  if (!header.interlaced) return {{header.height, 1 + RowBytes(header, header.width)}};
  // Adam7: where each pass starts and how far apart its pixels lie, across and down.
  static constexpr std::array<int, 7> kX0 = {0, 4, 0, 2, 0, 1, 0}, kY0 = {0, 0, 4, 0, 2, 0, 1};
  static constexpr std::array<int, 7> kDx = {8, 8, 4, 4, 2, 2, 1}, kDy = {8, 8, 8, 4, 4, 2, 2};
  std::vector<PngPass> passes;
  for (std::size_t p = 0; p < 7; ++p) {
    const std::int64_t width = (std::int64_t{header.width} - kX0[p] + kDx[p] - 1) / kDx[p];
    const std::int64_t rows = (std::int64_t{header.height} - kY0[p] + kDy[p] - 1) / kDy[p];
    if (width > 0 && rows > 0) passes.push_back({rows, 1 + RowBytes(header, width)});
  }
  return passes;
}

std::uint32_t PngCrc(std::span<const std::uint8_t> type_and_data) {
  static const std::array<std::uint32_t, 256> table = CrcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : type_and_data) crc = table[(crc ^ byte) & 0xFF] ^ crc >> 8;
  return ~crc;
}

PngPieces WalkPng(std::span<const std::uint8_t> bytes, PngWalk& walk, const PngProfileFits& profile_fits) {
  walk = PngWalk{};
  PngPieces png;
  const auto keep = [&png](std::span<const std::uint8_t> piece) {
    png.pieces.push_back(piece);
    png.size += piece.size();
  };
  if (bytes.size() < kSignatureBytes) CutShort();
  keep(bytes.first(kSignatureBytes));
  std::size_t at = kSignatureBytes;
  bool palette = false, image_data_done = false, ended = false;
  std::vector<std::string> colour_chunks;  // the kinds of colour chunk met before the image data
  while (!ended) {
    if (bytes.size() - at < 12) CutShort();
    const std::uint32_t length = BigEndian32(&bytes[at]);
    const std::uint8_t* type = &bytes[at + 4];
    if (length > kMaxChunkLength) throw PngRefused(details::kChunkTooLong);
    if (length > bytes.size() - at - 12) CutShort();
    if (!Letters(type)) throw PngRefused(details::kChunkTypeNotLetters);
    const std::span<const std::uint8_t> chunk = bytes.subspan(at, 12 + std::size_t{length});
    const std::span<const std::uint8_t> data = chunk.subspan(8, length);
    const std::uint32_t crc = BigEndian32(&chunk[8 + length]);
    if (PngCrc(chunk.subspan(4, 4 + std::size_t{length})) != crc)
      throw PngRefused(details::ChunkFailsCrc(TypeName(type)));
    at += chunk.size();
    ++walk.chunks;
    const bool first = walk.chunks == 1;
    if (first != IsType(type, "IHDR"))
      throw PngRefused(first ? details::kHeaderNotFirst : details::kSecondHeader);
    const bool seen_image_data = !png.image_data.empty();
    if (IsType(type, "IHDR")) {
      walk.header = ReadHeader(data);
      walk.row_bytes = 0;
      for (const PngPass& pass : PngPasses(walk.header)) walk.row_bytes += pass.rows * pass.row_bytes;
      keep(chunk);
    } else if (IsType(type, "PLTE")) {
      if (palette || seen_image_data) throw PngRefused(details::kPaletteRepeatedOrLate);
      if (walk.header.colour_type != 3) {
        ++walk.dropped;  // a suggested palette for a picture of direct colours: of no use here
      } else {
        if (length == 0 || length > 3 * 256 || length % 3 != 0)
          throw PngRefused(details::PaletteBytes(length));
        palette = true;
        keep(chunk);
      }
    } else if (IsType(type, "IDAT")) {
      if (image_data_done) throw PngRefused(details::kImageDataSplit);
      if (walk.header.colour_type == 3 && !palette)
        throw PngRefused(details::kPaletteMissing);
      png.image_data.push_back(data);
      keep(chunk);
    } else if (IsType(type, "IEND")) {
      if (!seen_image_data) throw PngRefused(details::kNoImageData);
      keep(chunk);
      ended = true;
    } else if (!(type[0] & 0x20)) {
      throw PngRefused(details::UnknownCriticalChunk(TypeName(type)));
    } else {
      const std::string name(type, type + 4);
      const bool colour = name == "tRNS" || name == "gAMA" || name == "cHRM" || name == "sRGB" || name == "iCCP";
      const bool first_of_its_kind =
          std::find(colour_chunks.begin(), colour_chunks.end(), name) == colour_chunks.end();
      if (colour && first_of_its_kind && !seen_image_data) {
        colour_chunks.push_back(name);  // only the first is ever looked at, kept or not
        if (name == "tRNS") walk.transparency = true;
        if (name != "iCCP" || profile_fits(data, walk.profile_bytes)) {
          keep(chunk);
        } else {
          ++walk.dropped;
        }
      } else {
        ++walk.dropped;
      }
    }
    if (seen_image_data && !IsType(type, "IDAT")) image_data_done = true;
  }
  return png;
}

}  // namespace media
