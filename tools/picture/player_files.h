// The player's folder as pellarin-picture keeps it: one run at a time (a lock beside the folder), and a record
// in it of the files the tool wrote there with their contents' hash, so that only those are ever replaced or
// removed, whichever install's tool runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace pellarin::picture {

// The lock file, beside the player's folder (in its parent), so that a run can hold it while the folder is made
// or taken away.
inline constexpr char kLockFile[] = ".pellarin-picture.lock";
// The record, in the player's folder: a line "<sha256> <name>" for each file the tool wrote there, and
// "kept <name>" for a file of the player's own that the tool found there and left.
inline constexpr char kRecordFile[] = ".pellarin-picture";
inline constexpr char kKept[] = "kept";

// Holds the lock on the player's folder `folder` while it lives: one run of the tool at a time works there.
// Makes the folder's parent when it is missing. Throws Failure at once, without waiting, when another run
// holds it. The lock file lives only while a run holds it: it is removed as the lock is let go, and so are the
// folders made for it that are still empty, so that a run that changed nothing leaves nothing behind and
// --remove, which takes the folder away, leaves no lock beside it.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  static std::filesystem::path PathFor(const std::filesystem::path& folder);

 private:
  std::filesystem::path folder_;
  std::vector<std::filesystem::path> made_;  // the folders made for the lock, the innermost first
  int fd_ = -1;
};

// The hex SHA-256 of the bytes.
std::string Sha256(std::span<const std::uint8_t> bytes);

// What a name in the player's folder holds, for the tool.
enum class Held {
  kNothing,    // no such name
  kOurs,       // a regular file the record lists with the hash its contents have now
  kKeptOwn,    // a regular file the record lists as the player's own, kept
  kNotOurs,    // a regular file the record does not list, or whose contents changed since the tool wrote it
  kNotAFile,   // a folder, FIFO, device, socket or symbolic link: never read, replaced or removed
};

// The record's names and their hashes (or kKept); empty when the folder holds none.
using Record = std::map<std::string, std::string>;
Record ReadRecord(const std::filesystem::path& folder);
// Writes the record whole (or removes it when it is empty). Throws Failure.
void WriteRecord(const std::filesystem::path& folder, const Record& record);

Held WhatIsHeld(const std::filesystem::path& folder, const std::string& name, const Record& record);

// Why a name holding kNotOurs or kNotAFile is left alone, for a message: "'<path>' is ...".
std::string WhyLeftAlone(const std::filesystem::path& path, Held held);

}  // namespace pellarin::picture
