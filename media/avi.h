// media/avi.h: reading AVI clips into RGB frames and writing palettized RLE8 AVI clips.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace media {

// Bounds a clip must keep; everything is refused before memory is allocated for it.
struct ClipLimits {
  int max_side = 1024;                           // width and height each 1 … max_side
  int max_frames = 100000;                       // frame count claimed by headers
  // Memory budget of the decoded clip: the frames decoded, times frame_copies, plus the reader's scratch
  // picture. A caller that keeps more copies of the frames (converted or keyed, say) says how many in all.
  std::size_t max_decoded_bytes = 64u << 20;
  std::size_t max_file_bytes = 64u << 20;        // ReadClipFile refuses larger files before reading
  int frame_copies = 1;                          // copies of the decoded frames the caller keeps, 1 or more
};

// The bounds the piece's overlay opens its clip within, on the desktop (ClipView) and on the page: the view
// keeps two copies of the frames of its loop (as decoded, and keyed), and both, with the reader's scratch
// picture, count against 16 MiB, enough for 17 frames of 340 × 340. Files over 64 MiB are not read.
inline constexpr ClipLimits kOverlayClipLimits{
    .max_decoded_bytes = std::size_t{16} << 20,
    .frame_copies = 2,
};

struct Clip {
  int width = 0, height = 0;
  std::uint32_t micro_sec_per_frame = 0;                // frame duration from the headers (avih, or strh rate/scale)
  std::vector<std::vector<std::uint32_t>> frames;       // each width*height pixels 0xFFRRGGBB, top-down, row-major
  std::size_t budgeted_bytes = 0;                       // what was counted against max_decoded_bytes
  std::size_t frame_bytes_read = 0;                     // frame data decoded, summed over the frames
};

class ClipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes at most max_frames_to_decode frames (from the first); throws ClipError on anything it cannot play.
// Frames never share file bytes (an index that lists a chunk twice, or chunks that overlap, is not used), so
// the frame data decoded is at most the file's size.
Clip ReadClip(std::span<const std::uint8_t> bytes, int max_frames_to_decode = INT_MAX, const ClipLimits& limits = {});

// Opens and reads a file, then ReadClip. Never blocks: anything that is not a regular file, and files over
// max_file_bytes, are refused before reading. Throws ClipError on every failure.
Clip ReadClipFile(const std::string& path, int max_frames_to_decode = INT_MAX, const ClipLimits& limits = {});

struct Rle8Clip {
  int width = 0, height = 0;
  std::uint32_t micro_sec_per_frame = 0;
  std::array<std::uint32_t, 256> palette{};             // 0x00RRGGBB
  std::vector<std::vector<std::uint8_t>> frames;        // palette indices, top-down, row-major, width*height each
};

// A RIFF AVI with one video stream, BI_RLE8 frames (delta-coded against the previous frame where that is smaller,
// key frames otherwise; same input gives the same bytes), the palette in the stream format, and an idx1 index.
// Throws ClipError when the clip cannot be written (bad size, a frame of the wrong length, no frames).
std::vector<std::uint8_t> WriteRle8Clip(const Rle8Clip& clip);

}  // namespace media
