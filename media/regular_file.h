// ReadRegularFile: the whole of a regular file, read without ever blocking, with the reason in words when it fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace media {

// what() is the reason alone, for a person: "not found", "permission denied", "not a regular file", ...
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opens path without waiting (a FIFO without a writer never blocks), refuses anything that is not a regular
// file or is larger than max_bytes before a byte is read, and reads what fstat promised: a file that changes
// meanwhile is read no further than that. Throws FileReadError.
std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::size_t max_bytes);

// The words ReadRegularFile uses for an errno value ("not found" for ENOENT, "permission denied" for EACCES, ...).
std::string ReasonForErrno(int error);

}  // namespace media
