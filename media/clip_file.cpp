// media/clip_file.cpp: ReadClipFile: reads a clip from a regular file without ever blocking on it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "avi.h"

namespace media {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw ClipError("cannot read clip '" + path + "': " + why);
}

std::vector<std::uint8_t> ReadAll(const std::string& path, std::size_t max_bytes) {
  // O_NONBLOCK keeps open from waiting on a FIFO without a writer; only regular files are read.
  const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) Fail(path, std::strerror(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) Fail(path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) Fail(path, "not a regular file");
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > max_bytes)
    Fail(path, "the file is larger than " + std::to_string(max_bytes) + " bytes");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(path, std::strerror(errno));
    if (n == 0) break;  // the file shrank while it was read
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace

Clip ReadClipFile(const std::string& path, int max_frames_to_decode, const ClipLimits& limits) {
  const auto bytes = ReadAll(path, limits.max_file_bytes);
  try {
    return ReadClip(bytes, max_frames_to_decode, limits);
  } catch (const ClipError& e) {
    throw ClipError("clip '" + path + "': " + e.what());
  }
}

}  // namespace media
