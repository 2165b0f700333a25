// ReadRegularFile: non-blocking open, a regular-file check and a size bound before reading, reasons in words.
#include "regular_file.h"

#include "load_errors.h"
#include "error_texts.h"
#include "file_detail_texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace media {
namespace {

namespace details = pellarin::ui::file_details;

// Reads a size-bounded file into memory through a descriptor that is closed on every way out,
// exceptions included. ReadRegularFile opens the path once and then asks fstat about the open
// descriptor, so the checks and the reads concern the same file even if the path is replaced
// meanwhile. Failed system calls go through FailWithErrno, which throws the words of
// ReasonForErrno.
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

// Call it straight after the failing call, since another call in between may overwrite errno.
[[noreturn]] void FailWithErrno() { throw FileReadError(ReasonForErrno(errno)); }

}  // namespace

std::string ReasonForErrno(int error) {
  switch (error) {
    case ENOENT:
      return details::kNotFound;
    case EACCES:
    case EPERM:
      return details::kPermissionDenied;
    case EISDIR:
      return details::kFolderNotFile;
    case ELOOP:
      return details::kTooManySymbolicLinks;
    case ENOTDIR:
      return details::kPathPartNotFolder;
    case ENAMETOOLONG:
      return details::kNameTooLong;
    default: {
      std::string words = std::strerror(error);
      if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
      return words;
    }
  }
}

std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::size_t max_bytes) {
  if (path.empty()) throw FileReadError(details::kNoFileName);
  if (path.find('\0') != std::string::npos) throw FileReadError(details::kNameHoldsNul);
  // O_NONBLOCK keeps open from waiting on a FIFO without a writer; only regular files are read.
  const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) FailWithErrno();
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) FailWithErrno();
  if (S_ISDIR(st.st_mode)) throw FileReadError(ReasonForErrno(EISDIR));
  if (!S_ISREG(st.st_mode)) throw FileReadError(details::kNotRegularFile);
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > max_bytes)
    throw FileReadError(pellarin::ui::errors::FileTooLargeReason(max_bytes));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailWithErrno();
    if (n == 0) break;  // the file shrank while it was read
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace media
