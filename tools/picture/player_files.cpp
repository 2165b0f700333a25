// FolderLock (flock on a file beside the folder), the record of the tool's files (SHA-256 through Qt), and
// what a name in the folder holds.
#include "player_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>
#include <sstream>
#include <system_error>
#include <vector>

#include "failure.h"
#include "files.h"
#include "photo_reader.h"
#include "regular_file.h"

namespace pellarin::picture {

namespace fs = std::filesystem;

// The folder should be given without a trailing slash: parent_path of "a/b/" is "a/b", which would
// put the lock inside the folder.
fs::path FolderLock::PathFor(const fs::path& folder) { return folder.parent_path() / kLockFile; }

namespace {

// The folders from the outermost missing one down to `folder`, the innermost first: what making `folder` makes.
std::vector<fs::path> MissingFolders(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, ec)); at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  return missing;
}

// Whether the descriptor and the name `path` are the same file: a lock file removed (and perhaps made anew)
// by the run that held it before is not the lock.
bool StillNamed(int fd, const fs::path& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder) : folder_(folder) {
  const fs::path path = PathFor(folder);
  made_ = MissingFolders(folder.parent_path());
  std::error_code ec;
  fs::create_directories(folder.parent_path(), ec);
  const auto undo_folders = [this] {
    for (const fs::path& made : made_) ::rmdir(made.c_str());
  };
  if (ec) {
    undo_folders();
    throw Failure("cannot make the folder " + Quoted(folder.parent_path()) + ": " + ec.message());
  }
  for (;;) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) {
      const int error = errno;
      undo_folders();
      throw Failure("cannot open the lock " + Quoted(path) + ": " + media::ReasonForErrno(error));
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd_);
      throw Failure("the lock " + Quoted(path) + " is not a regular file");
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd_);
      if (error == EWOULDBLOCK)
        throw Failure("another pellarin-picture is working in " + Quoted(folder) +
                      "; nothing was changed: try again when it has finished");
      throw Failure("cannot lock " + Quoted(path) + ": " + media::ReasonForErrno(error));
    }
    if (StillNamed(fd_, path)) return;
    ::close(fd_);  // the run before took that lock away with its folder: the name is taken anew
  }
}

// The lock file is removed while the lock is still held, then the lock goes with the descriptor: a run that
// opened the file meanwhile finds it locked, or, once it is let go, no longer the lock (StillNamed).
FolderLock::~FolderLock() {
  ::unlink(PathFor(folder_).c_str());
  for (const fs::path& made : made_) ::rmdir(made.c_str());  // only while empty: not once the folder is in them
  ::close(fd_);
}

std::string Sha256(std::span<const std::uint8_t> bytes) {
  const QByteArray hash = QCryptographicHash::hash(
      QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), QCryptographicHash::Sha256);
  return hash.toHex().toStdString();
}

Record ReadRecord(const fs::path& folder) {
  Record record;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = media::ReadRegularFile((folder / kRecordFile).string(), 64 * 1024);
  } catch (const media::FileReadError&) {
    return record;  // none, or unreadable: nothing in the folder counts as the tool's
  }
  // Fields are split at white space, so a recorded name must contain none. If a name occurs twice,
  // the last line wins.
  std::istringstream lines(std::string(bytes.begin(), bytes.end()));
  std::string hash, name;
  while (lines >> hash >> name) record[name] = hash;
  return record;
}

void WriteRecord(const fs::path& folder, const Record& record) {
  const fs::path path = folder / kRecordFile;
  if (record.empty()) {
    // A record that is already absent is the state wanted, so ENOENT is no failure.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
      throw Failure("cannot remove " + Quoted(path) + ": " + media::ReasonForErrno(errno));
    return;
  }
  std::string text;
  // The hash comes first, as ReadRecord expects; for a file of the player's own, "kept" stands in
  // its place.
  for (const auto& [name, hash] : record) text += hash + " " + name + "\n";
  WriteWhole(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), true);
}

Held WhatIsHeld(const fs::path& folder, const std::string& name, const Record& record) {
  const fs::path path = folder / name;
  struct stat st {};
  // lstat looks at a link itself, not its target. Any error but a missing name gives kNotAFile, so
  // that a name that cannot be examined is left alone.
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Held::kNothing : Held::kNotAFile;
  if (!S_ISREG(st.st_mode)) return Held::kNotAFile;
  const auto entry = record.find(name);
  if (entry == record.end()) return Held::kNotOurs;
  // Tested before any reading, so a kept file stays the player's own however its contents change.
  if (entry->second == kKept) return Held::kKeptOwn;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = media::ReadRegularFile(path.string(), kMaxPictureFileBytes);
  } catch (const media::FileReadError&) {
    // A file that cannot be read, or is over the size limit, cannot be matched to its hash and so
    // is not claimed as the tool's.
    return Held::kNotOurs;
  }
  return Sha256(bytes) == entry->second ? Held::kOurs : Held::kNotOurs;
}

// Meant for kNotAFile and kNotOurs only: any other value would get the second wording.
std::string WhyLeftAlone(const fs::path& path, Held held) {
  if (held == Held::kNotAFile) return Quoted(path) + " is not a regular file";
  return Quoted(path) + " was not written by pellarin-picture, or was changed since (it may be the game's own, "
         "installed there, or yours)";
}

}  // namespace pellarin::picture
