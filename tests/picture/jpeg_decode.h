// Decoding a JPEG file with libjpeg's own decompressor, independent of Qt and of the code under test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pellarin::picture::test {

struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // 3 bytes a pixel, rows top to bottom

  const std::uint8_t* At(int x, int y) const { return pixels.data() + (std::size_t(y) * width + x) * 3; }
};

// Throws std::runtime_error with libjpeg's message for a file that is missing or does not decode.
Rgb DecodeJpegFile(const std::filesystem::path& path);

}  // namespace pellarin::picture::test
