// A small libjpeg decoder for tests, independent of Qt and of the code under test: header facts and RGB pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pellarin::test_support {

struct DecodedJpeg {
  int width = 0, height = 0, components = 0;
  bool progressive = false;
  std::vector<std::uint8_t> rgb;  // width * height * 3, top-down

  const std::uint8_t* At(int x, int y) const { return rgb.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3; }
};

// Throws std::runtime_error with libjpeg's message when the bytes do not decode.
DecodedJpeg DecodeJpeg(const std::vector<std::uint8_t>& bytes);
// The same for a file; also throws when the file cannot be read.
DecodedJpeg DecodeJpegFile(const std::filesystem::path& path);

}  // namespace pellarin::test_support
