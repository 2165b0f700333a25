// fuzz/avi_fuzz.cpp: libFuzzer entry: any bytes read as an AVI clip either give a whole clip or a ClipError.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "avi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  media::ClipLimits limits;
  limits.max_side = 512;
  limits.max_decoded_bytes = 16u << 20;
  try {
    const media::Clip clip = media::ReadClip(std::span<const std::uint8_t>(data, size), 17, limits);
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
