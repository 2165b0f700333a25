// Keying, centring and pacing the clip's frames for the page's overlay.
#include "overlay_frames.h"

#include <algorithm>
#include <climits>

#include "avi.h"
#include "file_detail_texts.h"

namespace pellarin::web {

namespace {

// Turns a clip's decoded frames into opaque RGBA squares that the page can draw as they are.
// PrepareOverlay has the clip read, refuses one whose sizes would break the indexing further down,
// takes the key colour from the first frame and fills one square per frame through PutPixel.
// FrameMs bounds the delay that goes with them. Nothing is kept between calls.
constexpr int kDefaultFrameMs = 100;  // for a clip that gives no frame duration
constexpr int kMinFrameMs = 40;       // the page draws at most 25 frames a second
constexpr int kMaxFrameMs = 10000;

int FrameMs(std::uint32_t micro_sec_per_frame) {
  if (micro_sec_per_frame == 0) return kDefaultFrameMs;
  // Whole milliseconds, rounded down: 66,667 gives 66, while 20,000 gives 20 and is raised to 40.
  // A duration of 500 gives 0 and also becomes 40, not the default, which is for an exact 0.
  return std::clamp(static_cast<int>(std::min<std::uint32_t>(micro_sec_per_frame / 1000, INT_MAX)), kMinFrameMs,
                    kMaxFrameMs);
}

void PutPixel(std::vector<std::uint8_t>& out, int x, int y, std::uint32_t rgb) {
  // Rows from the top, four bytes a pixel: with a side of 40, x = 2, y = 1 starts at (40 + 2) * 4
  // = 168. Nothing is checked here, so x and y must lie within the square.
  const std::size_t at = (static_cast<std::size_t>(y) * kOverlaySide + static_cast<std::size_t>(x)) * 4;
  out[at] = static_cast<std::uint8_t>(rgb >> 16);
  out[at + 1] = static_cast<std::uint8_t>(rgb >> 8);
  out[at + 2] = static_cast<std::uint8_t>(rgb);
  out[at + 3] = 0xFF;
}

}  // namespace

OverlayFrames PrepareOverlay(std::span<const std::uint8_t> clip_bytes, const media::ClipLimits& limits,
                             std::size_t* bytes_read, std::size_t* budgeted) {
  const media::Clip clip = media::ReadClip(clip_bytes, kOverlayFrames, limits);
  if (bytes_read) *bytes_read = clip.frame_bytes_read;
  if (budgeted) *budgeted = clip.budgeted_bytes;
  if (clip.frames.empty() || clip.width <= 0 || clip.height <= 0) throw media::ClipError(pellarin::ui::file_details::kClipWithoutFrames);
  const std::size_t pixels = static_cast<std::size_t>(clip.width) * static_cast<std::size_t>(clip.height);
  for (const auto& frame : clip.frames)
    if (frame.size() != pixels) throw media::ClipError(pellarin::ui::file_details::kFrameOfWrongSize);

  OverlayFrames out;
  out.frame_ms = FrameMs(clip.micro_sec_per_frame);
  const std::uint32_t key = clip.frames.front().front() & 0xFFFFFFu;
  // Where the frame's top-left corner lands in the square; negative when the frame is larger.
  const int left = (kOverlaySide - clip.width) / 2;
  const int top = (kOverlaySide - clip.height) / 2;
  const auto count = std::min<std::size_t>(clip.frames.size(), kOverlayFrames);
  for (std::size_t n = 0; n < count; ++n) {
    const auto& frame = clip.frames[n];
    std::vector<std::uint8_t> square(static_cast<std::size_t>(kOverlaySide) * kOverlaySide * 4);
    for (int y = 0; y < kOverlaySide; ++y) {
      for (int x = 0; x < kOverlaySide; ++x) {
        const int fx = x - left;
        const int fy = y - top;
        std::uint32_t rgb = kOverlayColor;
        if (fx >= 0 && fy >= 0 && fx < clip.width && fy < clip.height) {
          const std::uint32_t p =
              frame[static_cast<std::size_t>(fy) * static_cast<std::size_t>(clip.width) + static_cast<std::size_t>(fx)] &
              0xFFFFFFu;
          if (p != key) rgb = p;
        }
        PutPixel(square, x, y, rgb);
      }
    }
    out.rgba.push_back(std::move(square));
  }
  return out;
}

}  // namespace pellarin::web
