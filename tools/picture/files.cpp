// File reading and no-clobber writing for pellarin-picture.
#include "files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColorSpace>
#include <QImageIOHandler>
#include <QImageReader>
#include <QString>

namespace pellarin::picture {
namespace {

// Pixels kept on the short side of a photo decoded at reduced size: twice the hidden picture's side.
constexpr int kKeptSide = 640;

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string SystemError(int error) { return std::strerror(error); }

// Moves `from` onto `to`; without `replace` fails with EEXIST when `to` exists, atomically where the file
// system can do it.
int MoveInto(const char* from, const char* to, bool replace) {
  if (replace) return std::rename(from, to) == 0 ? 0 : errno;
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // No RENAME_NOREPLACE on this file system: a hard link also refuses an existing name.
  if (link(from, to) != 0) return errno;
  unlink(from);
  return 0;
}

}  // namespace

QImage ReadPicture(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw Failure("cannot read " + Quoted(path) + ": it is a directory");
  if (FILE* probe = std::fopen(path.c_str(), "rb")) {
    std::fclose(probe);
  } else {
    throw Failure("cannot read " + Quoted(path) + ": " + SystemError(errno));
  }
  QImageReader reader(QString::fromStdString(path.string()));
  reader.setAutoTransform(true);
  // A big JPEG is decoded at a fraction of its size (libjpeg scales while it decodes),
  // keeping at least kKeptSide pixels on the short side: a 100-megapixel photo then needs a few megabytes,
  // not more than Qt's allocation limit.
  const QSize size = reader.size();
  if (size.isValid() && reader.format() == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize)) {
    const int factor = std::min(size.width(), size.height()) / kKeptSide;
    if (factor >= 2) reader.setScaledSize(QSize(size.width() / factor, size.height() / factor));
  }
  QImage image = reader.read();
  if (image.isNull()) {
    std::string reason = reader.error() == QImageReader::UnsupportedFormatError
                             ? "not a picture in a format this program reads (PNG, JPEG, ...)"
                             : reader.errorString().toStdString();
    const int limit = QImageReader::allocationLimit();
    if (size.isValid() && limit > 0 && double(size.width()) * size.height() * 4 > limit * 1048576.0)
      reason = "at " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
               " pixels it is larger than the " + std::to_string(limit) + " megabytes a picture may take";
    throw Failure("cannot read " + Quoted(path) + ": " + reason);
  }
  if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
    // Colour conversion works on 32-bit pixels; indexed and other packed formats are widened first.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
  }
  return image;
}

bool NameTaken(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found &&
         !ec;
}

void WriteWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, bool replace) {
  const std::string target = path.string();
  std::string temp = target + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) throw Failure("cannot write " + Quoted(path) + ": " + SystemError(errno));

  const mode_t mask = umask(0);
  umask(mask);
  int error = fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  std::size_t done = 0;
  while (error == 0 && done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno != EINTR) error = errno;
    } else {
      done += std::size_t(n);
    }
  }
  if (error == 0 && fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = MoveInto(temp.c_str(), target.c_str(), replace);
  if (error != 0) {
    unlink(temp.c_str());
    if (error == EEXIST) throw Failure(Quoted(path) + " already exists; give --force to replace it");
    throw Failure("cannot write " + Quoted(path) + ": " + SystemError(error));
  }
}

}  // namespace pellarin::picture
