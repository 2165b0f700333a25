// Failure: the one exception of pellarin-picture, carrying a message for the user.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace pellarin::picture {

// A failure to report to the user; what() is the whole message.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file's name as every message shows it: 'name'.
inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// "at W x H pixels", the way every size refusal names the picture's size.
inline std::string AtSize(long long width, long long height) {
  return "at " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// "N megabytes", rounded up, the way every size refusal names a bound.
inline std::string Megabytes(std::int64_t bytes) {
  return std::to_string((bytes + (std::int64_t{1} << 20) - 1) >> 20) + " megabytes";
}

}  // namespace pellarin::picture
