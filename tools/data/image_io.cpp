// PNG encoding through Qt's built-in writer with the density fixed, and plain file writing.
#include "image_io.h"

#include <fstream>
#include <stdexcept>

#include <QBuffer>
#include <QImageWriter>

namespace pellarin::data {

std::vector<std::uint8_t> EncodePng(QImage image) {
  image.setDotsPerMeterX(2835);
  image.setDotsPerMeterY(2835);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(0);  // for PNG the lowest quality means the strongest zlib compression, still lossless
  if (!writer.write(image)) throw std::runtime_error("PNG encoding failed: " + writer.errorString().toStdString());
  return {bytes.begin(), bytes.end()};
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WritePng(const std::filesystem::path& path, const QImage& image) { WriteFile(path, EncodePng(image)); }

QImage Enlarge(const QImage& image, int factor) {
  return image.convertToFormat(QImage::Format_ARGB32)
      .scaled(image.width() * factor, image.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace pellarin::data
