// media/riff.h: bounded reading of little-endian values and RIFF chunks from a byte span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace media {

constexpr std::uint32_t FourCC(const char (&code)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

// A four-character code as printable text for messages ('?' for bytes that are not printable).
std::string FourCCText(std::uint32_t code);

// Values at `at` in `bytes`; throw ClipError naming `what` when they do not lie inside.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at, const char* what);
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at, const char* what);
inline std::int32_t ReadI32(std::span<const std::uint8_t> bytes, std::size_t at, const char* what) {
  return static_cast<std::int32_t>(ReadU32(bytes, at, what));
}

// One chunk; all offsets count from the start of the file. For RIFF and LIST chunks `list_type` is the list's
// type and the data starts after it.
struct Chunk {
  std::uint32_t id = 0;
  std::uint32_t list_type = 0;
  std::size_t header_at = 0;
  std::size_t data_begin = 0, data_end = 0;

  bool IsList(std::uint32_t type) const { return id == FourCC("LIST") && list_type == type; }
  std::size_t Size() const { return data_end - data_begin; }
  std::span<const std::uint8_t> Data(std::span<const std::uint8_t> file) const {
    return file.subspan(data_begin, Size());
  }
};

// Calls visit for each chunk that lies one after another in file[begin, end), in order. Every chunk must fit
// inside the range (a missing pad byte after the last one is accepted); anything else throws ClipError.
void ForEachChunk(std::span<const std::uint8_t> file, std::size_t begin, std::size_t end,
                  const std::function<void(const Chunk&)>& visit);

}  // namespace media
