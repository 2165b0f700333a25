// DecodePicture and ReadPicture: the format told by content; PNG walked and checked, decoded by Qt's PNG reader
// within the allocation limit and reduced band by band; JPEG through DecodeJpeg; then conversion to sRGB.
#include "photo_reader.h"

#include <QByteArray>
#include <QColorSpace>
#include <QColorTransform>
#include <QIODevice>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "failure.h"
#include "photo_check.h"
#include "picture.h"
#include "regular_file.h"
#include "error_texts.h"
#include "file_detail_texts.h"

namespace pellarin::picture {
namespace {

// The pieces WalkPng kept, read as one file without copying them.
class PiecesDevice : public QIODevice {
 public:
  explicit PiecesDevice(const PngPieces& png) : png_(png) {
    std::size_t offset = 0;
    for (const auto& piece : png_.pieces) {
      starts_.push_back(offset);
      offset += piece.size();
    }
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return false; }
  qint64 size() const override { return qint64(png_.size); }

 protected:
  qint64 readData(char* data, qint64 max) override {
    std::size_t at = std::size_t(pos());
    qint64 done = 0;
    auto piece = std::upper_bound(starts_.begin(), starts_.end(), at);
    while (done < max && at < png_.size) {
      const std::size_t index = std::size_t(piece - starts_.begin()) - 1;
      const std::span<const std::uint8_t> bytes = png_.pieces[index].subspan(at - starts_[index]);
      const std::size_t n = std::min(bytes.size(), std::size_t(max - done));
      std::memcpy(data + done, bytes.data(), n);
      done += qint64(n);
      at += n;
      if (n == bytes.size()) ++piece;
    }
    return done;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  const PngPieces& png_;
  std::vector<std::size_t> starts_;
};

// The picture bound, set as Qt's allocation limit (a setting of the whole program) before each picture is read,
// so that Qt's reader and the checks here hold the same bound, whatever Qt's own default. QT_IMAGEIO_MAXALLOC,
// when set, still takes precedence in Qt, and so here.
std::int64_t AllocationLimitBytes() {
  QImageReader::setAllocationLimit(int(media::kMaxPictureBytes >> 20));
  return std::int64_t{QImageReader::allocationLimit()} << 20;
}

// The decoded picture made opaque (OnWhite), converted to sRGB when it carries another colour space, and
// reduced to 1 / reduction of its sides by averaging each reduction x reduction square: a band of rows at a
// time, so that no full-size copy is made.
QImage OpaqueReduced(const QImage& image, int reduction, PngCounts& counts) {
  const bool alpha = image.hasAlphaChannel();
  const QImage::Format band_format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  const QColorSpace srgb(QColorSpace::SRgb);
  const bool convert = image.colorSpace().isValid() && image.colorSpace() != srgb;
  const QColorTransform to_srgb = convert ? image.colorSpace().transformationToColorSpace(srgb) : QColorTransform();
  const int width = image.width(), height = image.height(), f = reduction;
  QImage out((width + f - 1) / f, (height + f - 1) / f, QImage::Format_RGB32);
  if (out.isNull()) throw Failure(pellarin::ui::file_details::PngCannotBeReduced(width, height));
  counts.reduced_bytes = out.sizeInBytes();
  const int band_output_rows = media::PngBandOutputRows(width, f, image.depth());
  std::vector<std::uint64_t> sums(std::size_t(out.width()) * 3);
  for (int out_y = 0; out_y < out.height(); out_y += band_output_rows) {
    const int band_top = out_y * f;
    const int band_rows = std::min(height - band_top, band_output_rows * f);
    const QImage rows = image.copy(0, band_top, width, band_rows);
    QImage band = rows.convertToFormat(band_format);
    counts.band_bytes = std::max<std::int64_t>(counts.band_bytes,
                                 rows.sizeInBytes() + (rows.format() == band_format ? 0 : band.sizeInBytes()));
    if (band.isNull()) throw Failure(pellarin::ui::file_details::PngCannotBeReduced(width, height));
    if (convert) band.applyColorTransform(to_srgb);
    for (int y = 0; y < band_rows; y += f) {
      std::fill(sums.begin(), sums.end(), 0);
      const int rows_here = std::min(f, band_rows - y);
      for (int r = 0; r < rows_here; ++r) {
        const auto* line = reinterpret_cast<const QRgb*>(band.constScanLine(y + r));
        for (int x = 0; x < width; ++x) {
          const QRgb pixel = alpha ? OnWhite(line[x]) : line[x];
          std::uint64_t* sum = &sums[std::size_t(x / f) * 3];
          sum[0] += std::uint64_t(qRed(pixel));
          sum[1] += std::uint64_t(qGreen(pixel));
          sum[2] += std::uint64_t(qBlue(pixel));
        }
      }
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(out_y + y / f));
      for (int out_x = 0; out_x < out.width(); ++out_x) {
        const std::uint64_t n = std::uint64_t(rows_here) * std::uint64_t(std::min(f, width - out_x * f));
        const std::uint64_t* sum = &sums[std::size_t(out_x) * 3];
        line[out_x] = qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n));
      }
    }
  }
  if (image.colorSpace().isValid()) out.setColorSpace(srgb);
  return out;
}

QImage DecodePng(std::span<const std::uint8_t> bytes, PngCounts& counts) {
  counts = PngCounts{};
  const PngPieces png = WalkPng(bytes, counts);
  const PngHeader& header = counts.header;
  PiecesDevice device(png);
  QImageReader reader(&device, "png");
  reader.setAutoDetectImageFormat(false);  // Qt's PNG reader, and no other, whatever the bytes say
  const QSize size = reader.size();
  if (size != QSize(int(header.width), int(header.height)))
    throw Failure(pellarin::ui::file_details::PngUndecodable(reader.errorString().toStdString()));

  // The bytes the reading takes, at the bits a pixel Qt really decodes into.
  counts.qt_bits_per_pixel = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
  if (counts.qt_bits_per_pixel == 0) throw Failure(pellarin::ui::file_details::PngUndecodable(pellarin::ui::file_details::kQtNamesNoFormat));
  const std::int64_t width = header.width, height = header.height;
  counts.reduction = media::PngReduction(width, height);
  counts.peak_bytes = media::PngPeakBytes(width, height, counts.qt_bits_per_pixel);
  const std::int64_t limit = AllocationLimitBytes();
  // Qt's reader holds the decoded picture to the limit as though it took at least 32 bits a pixel.
  const std::int64_t qt_reckons = media::PaddedRowBytes(width, std::max(counts.qt_bits_per_pixel, 32)) * height;
  if (limit > 0 && (qt_reckons > limit || counts.peak_bytes > limit))
    throw Failure(pellarin::ui::errors::PictureMemoryReason(width, height, limit));

  CheckPngImageData(png, counts);
  counts.decoded = true;
  QImage image = reader.read();
  if (image.isNull()) throw Failure(pellarin::ui::file_details::PngUndecodable(reader.errorString().toStdString()));
  counts.decoded_bytes = image.sizeInBytes();
  return OpaqueReduced(image, counts.reduction, counts);
}

}  // namespace

QImage DecodePicture(std::span<const std::uint8_t> bytes, JpegCounts* jpeg_counts, PngCounts* png_counts) {
  QImage image;
  switch (media::PhotoFormatOf(bytes)) {
    case media::PhotoFormat::kJpeg: {
      media::JpegLimits limits = media::kPhotoLimits;
      if (AllocationLimitBytes() > 0) limits.max_pixels = AllocationLimitBytes() / 4;  // Format_RGB32
      image = DecodeJpeg(bytes, media::kKeptSide, limits, jpeg_counts);
      break;
    }
    case media::PhotoFormat::kPng: {
      PngCounts own;
      image = DecodePng(bytes, png_counts ? *png_counts : own);
      break;
    }
    case media::PhotoFormat::kOther:
      throw Failure(bytes.empty() ? pellarin::ui::file_details::kEmptyFile : pellarin::ui::file_details::kNotJpegOrPng);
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
    throw Failure(pellarin::ui::file_details::CannotReadPhoto(quoted, e.what()));
  }
  if (const std::optional<std::string> refusal = media::CheckPhoto(bytes).refusal)
    throw Failure(pellarin::ui::file_details::CannotReadPhoto(quoted, *refusal));
  try {
    return DecodePicture(bytes);
  } catch (const Failure& e) {
    throw Failure(pellarin::ui::file_details::CannotReadPhoto(quoted, e.what()));
  }
}

}  // namespace pellarin::picture
