// A small libjpeg decoder for the tests: the strip's header facts and its RGB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pellarin::data_test {

struct DecodedJpeg {
  int width = 0, height = 0, components = 0;
  bool progressive = false;
  std::vector<std::uint8_t> rgb;  // width * height * 3, top-down
};

// Throws std::runtime_error with libjpeg's message when the bytes do not decode.
DecodedJpeg DecodeJpeg(const std::vector<std::uint8_t>& bytes);

}  // namespace pellarin::data_test
