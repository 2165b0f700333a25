// DecodePicture and ReadPicture: the format told by content, PNG through Qt's PNG reader with its size checked
// first, JPEG through DecodeJpeg, then conversion to sRGB.
#include "photo_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImageReader>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "failure.h"
#include "regular_file.h"

namespace pellarin::picture {
namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Whether the chunks of a PNG run whole from the signature to an IEND chunk. Qt's reader shows whatever rows
// it got from a file cut short, so a file that ends early is caught here.
bool PngComplete(std::span<const std::uint8_t> bytes) {
  std::size_t at = sizeof kPngSignature;
  while (bytes.size() - at >= 12) {
    const std::uint64_t length = BigEndian32(&bytes[at]);
    const std::uint8_t* type = &bytes[at + 4];
    if (length > bytes.size() - at - 12) return false;
    if (std::equal(type, type + 4, "IEND")) return true;
    at += 12 + length;
  }
  return false;
}

std::int64_t AllocationLimitBytes() { return std::int64_t{QImageReader::allocationLimit()} << 20; }

QImage DecodePng(std::span<const std::uint8_t> bytes) {
  if (!PngComplete(bytes)) throw Failure("the PNG is cut short or damaged");
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setAutoDetectImageFormat(false);  // Qt's PNG reader, and no other, whatever the bytes say
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (!size.isValid()) throw Failure("the PNG cannot be decoded (" + reader.errorString().toStdString() + ")");
  // The pixels as Qt will hold them: 16-bit PNGs take 8 bytes a pixel, the others 4 at most.
  const int bits = std::max(int{QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel()}, 32);
  const std::int64_t limit = AllocationLimitBytes();
  if (limit > 0 && std::int64_t{size.width()} * size.height() * (bits / 8) > limit)
    throw Failure(PictureMemoryReason(size.width(), size.height(), limit));
  QImage image = reader.read();
  if (image.isNull()) throw Failure("the PNG cannot be decoded (" + reader.errorString().toStdString() + ")");
  return image;
}

}  // namespace

PictureFormat FormatOf(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return PictureFormat::kJpeg;
  if (bytes.size() >= sizeof kPngSignature &&
      std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
    return PictureFormat::kPng;
  return PictureFormat::kOther;
}

QImage DecodePicture(std::span<const std::uint8_t> bytes, JpegCounts* jpeg_counts) {
  QImage image;
  switch (FormatOf(bytes)) {
    case PictureFormat::kJpeg: {
      forms::JpegLimits limits = kPhotoLimits;
      if (AllocationLimitBytes() > 0) limits.max_pixels = AllocationLimitBytes() / 4;  // Format_RGB32
      image = DecodeJpeg(bytes, kKeptSide, limits, jpeg_counts);
      break;
    }
    case PictureFormat::kPng:
      image = DecodePng(bytes);
      break;
    case PictureFormat::kOther:
      throw Failure(bytes.empty() ? "the file is empty" : "not a JPEG or PNG picture");
  }
  if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
    // Colour conversion works on 32-bit pixels; indexed and other packed formats are widened first.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
  }
  return image;
}

QImage ReadPicture(const std::filesystem::path& path) {
  const std::string quoted = Quoted(path);
  std::vector<std::uint8_t> bytes;
  try {
    bytes = media::ReadRegularFile(path.string(), kMaxPictureFileBytes);
  } catch (const media::FileReadError& e) {
    throw Failure("cannot read " + quoted + ": " + e.what());
  }
  try {
    return DecodePicture(bytes);
  } catch (const Failure& e) {
    throw Failure("cannot read " + quoted + ": " + e.what());
  }
}

}  // namespace pellarin::picture
