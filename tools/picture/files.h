// Writing the tool's files whole or not at all, never over what is not a regular file, leaving nothing behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "failure.h"

namespace pellarin::picture {

// Whether something (a file, a directory, even a dangling symbolic link) already has this name.
bool NameTaken(const std::filesystem::path& path);

// Refuses, with Failure, a name held by anything but a regular file or a symbolic link (a device, a FIFO, a
// socket, a folder): such a name is never replaced, with or without --force. A symbolic link is replaced
// itself, never written through.
void CheckReplaceable(const std::filesystem::path& path);

// How the bytes wait for their name.
enum class TempFile {
  kUnnamed,  // an O_TMPFILE file in the target's folder, linked into place at the end; where the file system
             // has none, kNamed
  kNamed,    // a short-named file beside the target, removed again if a signal ends the program meanwhile
};

// The points of a write at which WriteWhole calls its observer: the bytes are on disk and the temporary file
// exists; and (only with `replace`) inside the short stretch, with the ending signals held back, in which the
// temporary file gets a name and is renamed onto the target.
enum class WriteStage { kWritten, kLinking };
using WriteObserver = std::function<void(WriteStage)>;

// Writes the bytes to `path`, so that the file appears whole or not at all and nothing else is left behind,
// also when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the program meanwhile. Without `replace` an existing name
// is never overwritten, even one that appears meanwhile; with it, only a regular file or a symbolic link is
// (CheckReplaceable). The new file gets the permissions the umask allows, like any newly created file; a
// temporary name, where one is needed, is short, so any name the folder accepts can be written. Throws Failure.
void WriteWhole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool replace,
                TempFile temp = TempFile::kUnnamed, const WriteObserver& observer = {});

}  // namespace pellarin::picture
