// The piece's overlay for the page: the clip's frames 1 … 17, keyed and centred in a 40 × 40 square, ready to draw.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "avi.h"
#include "board_art.h"
#include "colours.h"

namespace pellarin::web {

// The overlay is one cell; it plays frames 1 … kOverlayFrames, its background in the overlay's brown
// (ui/colours.h), here as 0xRRGGBB.
inline constexpr int kOverlaySide = kCellPixels;
inline constexpr std::uint32_t kOverlayColor = RgbWord(kOverlayBrown);

struct OverlayFrames {
  int frame_ms = 0;                               // how long each frame stays
  std::vector<std::vector<std::uint8_t>> rgba;    // each 40 × 40 × 4 bytes, R G B A, top-down
};

// Decodes the clip's first 17 frames within `limits` (a shorter clip plays the frames it has). Every pixel equal
// to the top-left pixel of the first frame, and the margin round a smaller frame, is drawn in kOverlayColor;
// of a larger frame only the centre shows. Throws media::ClipError when the clip cannot be played. The frame
// data read and the bytes counted against the budget go to `bytes_read` and `budgeted` when given.
OverlayFrames PrepareOverlay(std::span<const std::uint8_t> clip_bytes, const media::ClipLimits& limits,
                             std::size_t* bytes_read = nullptr, std::size_t* budgeted = nullptr);

}  // namespace pellarin::web
