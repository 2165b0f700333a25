// media/riff.cpp: bounded little-endian reads and the RIFF chunk walker.
#include "riff.h"

#include "avi.h"
#include "file_detail_texts.h"

namespace media {
namespace {

namespace details = pellarin::ui::file_details;

void Need(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t n, const char* what) {
  if (at > bytes.size() || bytes.size() - at < n)
    throw ClipError(details::ClipEndsInside(what, at));
}

}  // namespace

std::string FourCCText(std::uint32_t code) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>(code >> (8 * i));
    text += (c >= 0x20 && c < 0x7f) ? c : '?';
  }
  return text;
}

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at, const char* what) {
  Need(bytes, at, 2, what);
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at, const char* what) {
  Need(bytes, at, 4, what);
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void ForEachChunk(std::span<const std::uint8_t> file, std::size_t begin, std::size_t end,
                  const std::function<void(const Chunk&)>& visit) {
  std::size_t at = begin;
  while (at < end) {  // every turn moves on by at least one chunk header
    if (end - at < 8) throw ClipError(details::ClipEndsInside(details::kChunkHeader, at));
    Chunk c;
    c.id = ReadU32(file, at, details::kChunkHeader);
    const std::uint32_t size = ReadU32(file, at + 4, details::kChunkHeader);
    if (size > end - at - 8)
      throw ClipError(details::ChunkOverruns(FourCCText(c.id), at, size, end - at - 8));
    c.header_at = at;
    c.data_begin = at + 8;
    c.data_end = at + 8 + size;
    if (c.id == FourCC("LIST") || c.id == FourCC("RIFF")) {
      if (size < 4) throw ClipError(details::ListWithoutType(at));
      c.list_type = ReadU32(file, at + 8, details::kListType);
      c.data_begin += 4;
    }
    at = c.data_end + (size & 1u);
    if (at > end) at = end;
    visit(c);
  }
}

}  // namespace media
