// tests/media/avi_builder.h: builds AVI files byte by byte for the reader's tests, independently of the writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace media_test {

using Bytes = std::vector<std::uint8_t>;

enum class Index { kRelative, kAbsolute, kNone };

// What goes into a hand-made clip. Frame data is written as given, so tests can store any pixel layout.
struct AviRecipe {
  int width = 4;
  int height = 2;                        // as stored in biHeight: negative means top-down
  int bits = 24;
  std::uint32_t compression = 0;         // 0 BI_RGB, 1 BI_RLE8
  std::string handler = "DIB ";          // strh fccHandler; four characters or "\0\0\0\0"
  std::vector<std::uint32_t> palette;    // 0x00RRGGBB entries written after the bitmap header
  std::uint32_t colours_used = 0;        // biClrUsed
  std::uint32_t avih_usec = 40000;
  std::uint32_t avih_frames = 0;         // 0: the number of frames
  std::uint32_t scale = 1, rate = 25;
  std::uint32_t strh_length = 0;         // 0: the number of frames
  bool audio_first = false;              // an 'auds' stream 00 before the video, whose frames are then 01dc
  bool audio_chunks = false;             // 'NNwb' audio chunks between the frames
  bool rec_lists = false;                // each frame inside a LIST 'rec '
  bool junk = false;                     // odd-sized JUNK chunks inside movi and before it
  bool palette_changes = false;          // 'NNpc' chunks (and idx1 entries) before each frame
  std::string frame_kind = "dc";         // "dc" or "db"
  Index index = Index::kRelative;
  std::vector<Bytes> frames;
};

Bytes BuildAvi(const AviRecipe& recipe);

// Offset of the first chunk header with this id (or of the LIST with this type) found by walking the file's chunks and lists; npos when absent.
std::size_t FindChunk(const Bytes& file, const std::string& id);

void PutU32(Bytes& file, std::size_t at, std::uint32_t value);
std::uint32_t GetU32(const Bytes& file, std::size_t at);

// Pixels in the reader's form.
constexpr std::uint32_t Argb(std::uint32_t rgb) { return 0xFF000000u | rgb; }

}  // namespace media_test
