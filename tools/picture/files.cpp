// WriteWhole: an unnamed temporary file linked into place, or a named one removed by a signal handler; the
// ending signals held back while a temporary name exists outside the handler's care.
#include "files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include <string>

namespace pellarin::picture {
namespace {

// The signals with which a user or the system ends a program, and which a handler may catch.
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A temporary name: short, so that it fits in any folder that accepts the target's own name.
constexpr char kTempPrefix[] = ".pellarin-picture-";
constexpr int kTempRandomChars = 6;

[[noreturn]] void FailWriting(const std::filesystem::path& path, int error) {
  if (error == EEXIST) throw Failure(Quoted(path) + " already exists; give --force to replace it");
  throw Failure("cannot write " + Quoted(path) + ": " + std::strerror(error));
}

// Holds the ending signals back while it lives; one that arrives meanwhile acts when it ends.
class HoldEndingSignals {
 public:
  HoldEndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndingSignals) sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~HoldEndingSignals() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  HoldEndingSignals(const HoldEndingSignals&) = delete;
  HoldEndingSignals& operator=(const HoldEndingSignals&) = delete;

 private:
  sigset_t old_;
};

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int Close() {  // 0, or the errno of a failed close
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The named temporary file, which the handler below removes when an ending signal arrives.
char g_named_temp[PATH_MAX];
volatile std::sig_atomic_t g_named_temp_exists = 0;

extern "C" void RemoveNamedTempAndEnd(int signal) {
  if (g_named_temp_exists) ::unlink(g_named_temp);
  std::signal(signal, SIG_DFL);
  std::raise(signal);  // held back until the handler returns, then ends the program as it would have
}

// Installs that handler for every ending signal not ignored, and puts the old handlers back when it ends.
class RemoveOnSignal {
 public:
  RemoveOnSignal() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      struct sigaction action {};
      action.sa_handler = RemoveNamedTempAndEnd;
      sigemptyset(&action.sa_mask);
      for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
      installed_[i] = sigaction(kEndingSignals[i], nullptr, &old_[i]) == 0 && old_[i].sa_handler != SIG_IGN &&
                      sigaction(kEndingSignals[i], &action, nullptr) == 0;
    }
  }
  ~RemoveOnSignal() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
      if (installed_[i]) sigaction(kEndingSignals[i], &old_[i], nullptr);
  }
  RemoveOnSignal(const RemoveOnSignal&) = delete;
  RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;

 private:
  std::array<struct sigaction, kEndingSignals.size()> old_{};
  std::array<bool, kEndingSignals.size()> installed_{};
};

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += std::size_t(n);
  }
  if (::fsync(fd) != 0 && errno != EINVAL) return errno;
  return 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::string RandomTempName(const std::filesystem::path& folder) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 random{std::random_device{}()};
  std::string name = kTempPrefix;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  for (int i = 0; i < kTempRandomChars; ++i) name += kChars[pick(random)];
  return (folder / name).string();
}

// Moves `from` onto `to`; without `replace` fails with EEXIST when `to` exists, atomically where the file
// system can do it.
int MoveInto(const char* from, const char* to, bool replace) {
  if (replace) return std::rename(from, to) == 0 ? 0 : errno;
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // No RENAME_NOREPLACE on this file system: a hard link also refuses an existing name.
  if (::link(from, to) != 0) return errno;
  ::unlink(from);
  return 0;
}

// Gives the open unnamed file `fd` the name `to`; EEXIST when the name is taken.
int LinkUnnamed(int fd, const std::string& to) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return errno;
  // No /proc: AT_EMPTY_PATH does the same where the kernel lets this process use it.
  return ::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// The unnamed way. Returns false, having left nothing behind, when the folder's file system cannot do it.
bool WriteUnnamed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool replace,
                  const WriteObserver& observer) {
  Fd fd(::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (fd.get() < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOSYS) return false;
    FailWriting(path, errno);
  }
  if (const int error = WriteAll(fd.get(), bytes)) FailWriting(path, error);
  if (observer) observer(WriteStage::kWritten);
  if (!replace) {
    const int error = LinkUnnamed(fd.get(), path.string());
    if (error == ENOENT || error == EPERM) return false;  // neither /proc nor AT_EMPTY_PATH: the named way
    if (error != 0) FailWriting(path, error);
    return true;
  }
  // A link cannot replace a name: the file gets a temporary name and is renamed onto the target, the two
  // steps with the ending signals held back so that the temporary name never outlives them.
  const HoldEndingSignals hold;
  std::string temp;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    temp = RandomTempName(FolderOf(path));
    error = LinkUnnamed(fd.get(), temp);
  }
  if (error == ENOENT || error == EPERM) return false;
  if (error != 0) FailWriting(path, error);
  if (observer) observer(WriteStage::kLinking);
  try {
    CheckReplaceable(path);  // again, right before the rename: the name may have changed hands meanwhile
  } catch (const Failure&) {
    ::unlink(temp.c_str());
    throw;
  }
  error = MoveInto(temp.c_str(), path.c_str(), true);
  if (error != 0) {
    ::unlink(temp.c_str());
    FailWriting(path, error);
  }
  return true;
}

// The named way: the handler removes the temporary file if an ending signal comes before the rename.
void WriteNamed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool replace,
                const WriteObserver& observer) {
  const std::string pattern =
      (FolderOf(path) / (kTempPrefix + std::string(kTempRandomChars, 'X'))).string();  // mkstemp's template
  if (pattern.size() >= sizeof g_named_temp) FailWriting(path, ENAMETOOLONG);
  const RemoveOnSignal remove_on_signal;
  int fd_number;
  {
    // The handler must see either no name or the whole name of a file that exists.
    const HoldEndingSignals hold;
    std::memcpy(g_named_temp, pattern.c_str(), pattern.size() + 1);
    fd_number = ::mkstemp(g_named_temp);
    if (fd_number >= 0) g_named_temp_exists = 1;
  }
  if (fd_number < 0) FailWriting(path, errno);
  Fd fd(fd_number);
  const auto forget_temp = [] {
    const HoldEndingSignals hold;
    ::unlink(g_named_temp);
    g_named_temp_exists = 0;
  };
  const mode_t mask = ::umask(0);
  ::umask(mask);
  int error = ::fchmod(fd.get(), 0666 & ~mask) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(fd.get(), bytes);
  if (const int closed = fd.Close(); error == 0) error = closed;
  if (error == 0 && observer) observer(WriteStage::kWritten);
  if (error != 0) {
    forget_temp();
    FailWriting(path, error);
  }
  {
    const HoldEndingSignals hold;
    if (replace) {
      try {
        CheckReplaceable(path);
      } catch (const Failure&) {
        ::unlink(g_named_temp);
        g_named_temp_exists = 0;
        throw;
      }
    }
    error = MoveInto(g_named_temp, path.c_str(), replace);
    if (error != 0) ::unlink(g_named_temp);
    g_named_temp_exists = 0;
  }
  if (error != 0) FailWriting(path, error);
}

}  // namespace

bool NameTaken(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

void CheckReplaceable(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return;
  const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                     : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                     : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                     : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                  : "not a regular file";
  throw Failure(Quoted(path) + " is " + kind + ", not a regular file; it is never replaced");
}

void WriteWhole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool replace, TempFile temp,
                const WriteObserver& observer) {
  if (replace) CheckReplaceable(path);
  if (temp == TempFile::kUnnamed && WriteUnnamed(path, bytes, replace, observer)) return;
  WriteNamed(path, bytes, replace, observer);
}

}  // namespace pellarin::picture
