// The piece's overlay for the page: the clip's frames 1 … 17, keyed and centred in a 40 × 40 square, ready to draw.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pellarin::web {

inline constexpr int kOverlaySide = 40;
inline constexpr int kLoopFrames = 17;                 // frames 1 … 17 play in an endless loop
inline constexpr std::uint32_t kOverlayColor = 0x996633;  // 0xRRGGBB of TColor $336699: red 153, green 102, blue 51

struct OverlayFrames {
  int frame_ms = 0;                               // how long each frame stays
  std::vector<std::vector<std::uint8_t>> rgba;    // each 40 × 40 × 4 bytes, R G B A, top-down
};

// Decodes the clip's first 17 frames (a shorter clip plays the frames it has). Every pixel equal to the
// top-left pixel of the first frame, and the margin round a smaller frame, is drawn in kOverlayColor; of
// a larger frame only the centre shows. Throws media::ClipError when the clip cannot be played.
OverlayFrames PrepareOverlay(std::span<const std::uint8_t> clip_bytes);

}  // namespace pellarin::web
