// Centre crop, scaling and strip layout for pellarin-picture.
#include "picture.h"

#include <algorithm>
#include <cassert>

#include <QColor>

namespace pellarin::picture {
namespace {

// Every pixel as opaque RGB: partly transparent pixels are blended onto white, as a viewer shows them.
QImage Opaque(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  QImage out(argb.size(), QImage::Format_RGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      const int a = qAlpha(in[x]);
      const auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
      line[x] = qRgb(blend(qRed(in[x])), blend(qGreen(in[x])), blend(qBlue(in[x])));
    }
  }
  return out;
}

void CopyTile(const QImage& from, int from_x, int from_y, QImage& to, int to_x) {
  for (int row = 0; row < kTile; ++row) {
    const uchar* src = from.constScanLine(from_y + row) + from_x * 3;
    std::copy(src, src + kTile * 3, to.scanLine(row) + to_x * 3);
  }
}

}  // namespace

QRect CentreSquare(QSize size) {
  const int side = std::min(size.width(), size.height());
  return {(size.width() - side) / 2, (size.height() - side) / 2, side, side};
}

QImage MakePicture(const QImage& photo) {
  assert(!photo.isNull());
  const QImage square = Opaque(photo).copy(CentreSquare(photo.size()));
  return square.scaled(kPictureSize, kPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB888);
}

QImage ComposeStrip(const QImage& faces, const QImage& picture) {
  assert(faces.width() >= kFaceTiles * kTile && faces.height() >= kTile);
  assert(picture.width() == kPictureSize && picture.height() == kPictureSize);
  const QImage face_pixels = Opaque(faces).convertToFormat(QImage::Format_RGB888);
  const QImage picture_pixels = picture.convertToFormat(QImage::Format_RGB888);
  QImage strip(kStripTiles * kTile, kTile, QImage::Format_RGB888);
  for (int face = 0; face < kFaceTiles; ++face) CopyTile(face_pixels, face * kTile, 0, strip, face * kTile);
  for (int cell = 1; cell <= kBoardSide * kBoardSide; ++cell) {
    const int row = (cell - 1) / kBoardSide;
    const int column = (cell - 1) % kBoardSide;
    CopyTile(picture_pixels, column * kTile, row * kTile, strip, (cell + 1) * kTile);
  }
  return strip;
}

}  // namespace pellarin::picture
