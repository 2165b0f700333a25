// media/avi_headers.h: the header list of an AVI file: main header, the video stream's header and picture format.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "avi.h"
#include "riff.h"

namespace media {

// What the headers tell about the one video stream that is played.
struct VideoFormat {
  int stream = 0;                       // the stream's number, as in chunk ids "00dc", "01dc" …
  int width = 0, height = 0;
  bool top_down = false;                // a negative biHeight
  int bits_per_pixel = 0;               // 8, 24 or 32
  std::uint32_t compression = 0;        // BI_RGB or BI_RLE8
  std::uint32_t micro_sec_per_frame = 0;
  std::array<std::uint32_t, 256> palette{};  // 0xFFRRGGBB; entries the file lacks are black
};

// Reads the 'hdrl' list; throws ClipError when there is no video stream or its format is one this reader cannot
// play or lies outside `limits`.
VideoFormat ReadVideoFormat(std::span<const std::uint8_t> file, const Chunk& hdrl, const ClipLimits& limits);

}  // namespace media
