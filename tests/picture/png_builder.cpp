// Building PNG files chunk by chunk with zlib.
#include "png_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace pellarin::picture::test {
namespace {

// Assembles PNG files in memory, including ones whose small compressed chunks inflate to a great
// size. Header and Rows make the raw parts, Deflate compresses the rows, Chunk frames each part
// with its length and CRC, and BuildPng joins them in file order. Header fields are not checked
// against the image data, so the caller has to keep them consistent.
void Append32(Bytes& bytes, std::uint32_t value) {
  for (int shift : {24, 16, 8, 0}) bytes.push_back(std::uint8_t(value >> shift));
}

// Reserving first spares GCC 16 a false -Warray-bounds alarm in the inlined copy onto a short vector.
void Append(Bytes& to, const Bytes& from) {
  to.reserve(to.size() + from.size());
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

Bytes Deflate(const Bytes& raw, int level) {
  // In: the worst-case capacity of out. compress2 overwrites it with the real length, to which out
  // is then cut.
  uLongf size = compressBound(uLong(raw.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, raw.data(), uLong(raw.size()), level) != Z_OK)
    throw std::runtime_error("zlib compress2 failed");
  out.resize(size);
  return out;
}

Bytes Chunk(const std::string& type, const Bytes& data, bool crc_error) {
  Bytes chunk;
  Append32(chunk, std::uint32_t(data.size()));
  chunk.insert(chunk.end(), type.begin(), type.end());
  Append(chunk, data);
  // The CRC covers type and data but not the 4 length bytes, hence the offset; type must be
  // exactly four characters.
  const auto crc = std::uint32_t(crc32(crc32(0, nullptr, 0), chunk.data() + 4, uInt(4 + data.size())));
  Append32(chunk, crc + (crc_error ? 1 : 0));
  return chunk;
}

Bytes Header(std::uint32_t width, std::uint32_t height, int bit_depth, int colour_type, bool interlaced) {
  Bytes header;
  Append32(header, width);
  Append32(header, height);
  header.insert(header.end(), {std::uint8_t(bit_depth), std::uint8_t(colour_type), 0, 0, std::uint8_t(interlaced)});
  return header;
}

Bytes Rows(std::uint32_t height, std::size_t row_bytes) {
  Bytes rows;
  rows.reserve(height * (row_bytes + 1));
  for (std::uint32_t y = 0; y < height; ++y) {
    rows.push_back(0);
    // Wraps modulo 256: x = 40, y = 2 gives 286, stored as 30. The 0 pushed before each row is its
    // filter type, None.
    for (std::size_t x = 0; x < row_bytes; ++x) rows.push_back(std::uint8_t(x * 7 + y * 3));
  }
  return rows;
}

Bytes BuildPng(const Bytes& header, const Bytes& image_data, const Bytes& before, const Bytes& after) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Append(png, Chunk("IHDR", header));
  Append(png, before);
  Append(png, Chunk("IDAT", image_data));
  Append(png, after);
  Append(png, Chunk("IEND", {}));
  return png;
}

// The text is compressed once and repeated, so a reader that inflates every chunk produces 2 *
// chunks * inflated_each bytes, half before IDAT and half after.
Bytes TextBomb(int chunks, std::size_t inflated_each) {
  const Bytes text = Deflate(Bytes(inflated_each, 'A'));
  Bytes ztxt = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};  // keyword, NUL, method 0
  Append(ztxt, text);
  Bytes itxt = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 1, 0, 0, 0};  // compressed, method 0, no language or key
  Append(itxt, text);
  Bytes before, after;
  for (int i = 0; i < chunks; ++i) {
    Append(before, Chunk("zTXt", ztxt));
    Append(after, Chunk("iTXt", itxt));
  }
  return BuildPng(Header(100, 100, 8, 2), Deflate(Rows(100, 300)), before, after);
}

Bytes ProfileBomb(int chunks, std::size_t inflated) {
  // Profile name, its NUL terminator, then compression method 0.
  Bytes iccp = {'b', 'o', 'm', 'b', 0, 0};
  Append(iccp, Deflate(Bytes(inflated, 0)));
  Bytes before;
  for (int i = 0; i < chunks; ++i) Append(before, Chunk("iCCP", iccp));
  return BuildPng(Header(100, 100, 8, 2), Deflate(Rows(100, 300)), before);
}

}  // namespace pellarin::picture::test
