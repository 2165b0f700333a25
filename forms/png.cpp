// ReadPng: a PNG read by format, without probing the image-format plugins.
#include "png.h"

#include <QImageReader>

namespace forms {

QImage ReadPng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace forms
