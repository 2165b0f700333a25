// fuzz/avi_fuzz.cpp: libFuzzer entry: any bytes read as an AVI clip within the overlay's own bounds
// (ClipView::kClipLimits) either give a whole clip, decoded at a bounded cost, or a ClipError.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "clip_view.h"
#include "avi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr media::ClipLimits limits = forms::ClipView::kClipLimits;
  try {
    const media::Clip clip = media::ReadClip(std::span<const std::uint8_t>(data, size), 17, limits);
    assert(clip.budgeted_bytes <= limits.max_decoded_bytes);
    assert(clip.frame_bytes_read <= size);  // no byte decoded twice
    assert(clip.width >= 1 && clip.width <= limits.max_side);
    assert(clip.height >= 1 && clip.height <= limits.max_side);
    assert(clip.frames.size() <= 17);
    for (const auto& frame : clip.frames) {
      assert(frame.size() == static_cast<std::size_t>(clip.width) * clip.height);
      for (const std::uint32_t pixel : frame) assert(pixel >> 24 == 0xFF);
    }
  } catch (const media::ClipError&) {
  }
  return 0;
}
