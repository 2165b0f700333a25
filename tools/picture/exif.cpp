// Reading the Exif orientation from a TIFF structure with every offset checked, and applying it to a QImage.
#include "exif.h"

#include <QTransform>
#include <QtGlobal>
#include <algorithm>
#include <iterator>
#include <optional>

namespace pellarin::picture {
namespace {

// Finds the orientation number in an Exif payload and turns a QImage by it. ExifOrientation checks
// the prefix and byte order, then follows the TIFF header to the first directory and scans its
// entries, fetching each number through Tiff. TurnUpright maps the result to mirrors and quarter
// turns; 1 leaves the picture as it is.
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;

// Reads 16- and 32-bit numbers of the TIFF block in its own byte order, refusing to read past its end.
class Tiff {
 public:
  Tiff(std::span<const std::uint8_t> bytes, bool big_endian) : bytes_(bytes), big_endian_(big_endian) {}

  std::optional<std::uint32_t> Read(std::size_t offset, int size) const {
    // Testing offset first keeps the unsigned subtraction from wrapping.
    if (offset > bytes_.size() || bytes_.size() - offset < std::size_t(size)) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
      // Bytes are taken most significant first: little-endian 2A 00 is read as 00, then 2A, giving
      // 42.
      const std::uint32_t byte = bytes_[offset + std::size_t(big_endian_ ? i : size - 1 - i)];
      value = value << 8 | byte;
    }
    return value;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  bool big_endian_;
};

}  // namespace

int ExifOrientation(std::span<const std::uint8_t> app1) {
  static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  // The 8 extra bytes are the TIFF header, so indexing tiff_bytes[0] and [1] below stays in range.
  if (app1.size() < sizeof kExif + 8 || !std::equal(std::begin(kExif), std::end(kExif), app1.begin())) return 1;
  const std::span<const std::uint8_t> tiff_bytes = app1.subspan(sizeof kExif);
  bool big_endian;
  if (tiff_bytes[0] == 'M' && tiff_bytes[1] == 'M') {
    big_endian = true;
  } else if (tiff_bytes[0] == 'I' && tiff_bytes[1] == 'I') {
    big_endian = false;
  } else {
    return 1;
  }
  const Tiff tiff(tiff_bytes, big_endian);
  if (tiff.Read(2, 2) != 42u) return 1;
  const std::optional<std::uint32_t> ifd = tiff.Read(4, 4);
  if (!ifd) return 1;
  const std::optional<std::uint32_t> entries = tiff.Read(*ifd, 2);
  if (!entries) return 1;
  for (std::uint32_t i = 0; i < *entries; ++i) {
    // A 2-byte count precedes the 12-byte entries: with the directory at 8, entry 1 starts at 8 +
    // 2 + 12 = 22.
    const std::size_t entry = std::size_t(*ifd) + 2 + std::size_t(i) * 12;
    const std::optional<std::uint32_t> tag = tiff.Read(entry, 2);
    if (!tag) return 1;
    if (*tag != kOrientationTag) continue;
    // An empty optional compares unequal, so a truncated entry also ends here.
    if (tiff.Read(entry + 2, 2) != kTypeShort || tiff.Read(entry + 4, 4) != 1u) return 1;
    // A SHORT sits in the first two bytes of the 4-byte value field in either byte order; reading
    // four would turn a big-endian 6 into 393216.
    const std::optional<std::uint32_t> value = tiff.Read(entry + 8, 2);
    return value && *value >= 1 && *value <= 8 ? int(*value) : 1;
  }
  return 1;
}

namespace {

// The image turned over left-right (horizontal) and/or top-bottom (vertical): flipped() from Qt 6.9 on, where
// mirrored() is on its way out (deprecated in 6.11), mirrored() before it.
QImage Flipped(const QImage& image, bool horizontal, bool vertical) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
  Qt::Orientations sides;
  if (horizontal) sides |= Qt::Horizontal;
  if (vertical) sides |= Qt::Vertical;
  return image.flipped(sides);
#else
  return image.mirrored(horizontal, vertical);
#endif
}

}  // namespace

QImage TurnUpright(const QImage& image, int orientation) {
  // Exif 2 … 8: mirror (left-right) and flip (top-bottom) come first, then a quarter turn clockwise.
  switch (orientation) {
    case 2:
      return Flipped(image, true, false);
    case 3:
      return Flipped(image, true, true);
    case 4:
      return Flipped(image, false, true);
    case 5:
      return Flipped(image, false, true).transformed(QTransform().rotate(90));
    case 6:
      return image.transformed(QTransform().rotate(90));
    case 7:
      return Flipped(image, true, false).transformed(QTransform().rotate(90));
    case 8:
      return image.transformed(QTransform().rotate(270));
    default:
      return image;
  }
}

}  // namespace pellarin::picture
