// media/byte_writer.h: little-endian byte output with RIFF chunks whose sizes are filled in when they close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace media {

class ByteWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void FourCC(std::string_view code) {
    for (std::size_t i = 0; i < 4; ++i) U8(i < code.size() ? static_cast<std::uint8_t>(code[i]) : ' ');
  }
  void Bytes(std::span<const std::uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

  // Opens a chunk (or a RIFF/LIST with its type when list_type is given) and returns its handle for Close.
  std::size_t Open(std::string_view id, std::string_view list_type = {}) {
    FourCC(id);
    const std::size_t at = bytes_.size();
    U32(0);
    if (!list_type.empty()) FourCC(list_type);
    return at;
  }
  // Writes the chunk's size and pads its data to an even length.
  void Close(std::size_t handle) {
    const std::size_t size = bytes_.size() - handle - 4;
    for (int i = 0; i < 4; ++i) bytes_[handle + i] = static_cast<std::uint8_t>(size >> (8 * i));
    if (size % 2) U8(0);
  }

  std::size_t Size() const { return bytes_.size(); }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace media
