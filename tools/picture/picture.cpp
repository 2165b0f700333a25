// Centre crop, scaling and strip layout for pellarin-picture.
#include "picture.h"

#include <algorithm>
#include <cassert>

#include <QColor>

namespace pellarin::picture {
namespace {

// Every pixel as opaque RGB (OnWhite).
QImage Opaque(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  // OnWhite needs colours not yet multiplied by alpha, and the loop reads whole 32-bit pixels;
  // ARGB32 gives both.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  QImage out(argb.size(), QImage::Format_RGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < argb.width(); ++x) line[x] = OnWhite(in[x]);
  }
  return out;
}

// Both images must be RGB888, as offsets are counted at 3 bytes a pixel. Rows are fetched one by
// one because QImage pads each to a multiple of 4 bytes. The tile lands at the top of the target,
// whose height is one tile.
void CopyTile(const QImage& from, int from_x, int from_y, QImage& to, int to_x) {
  for (int row = 0; row < kTilePixels; ++row) {
    const uchar* src = from.constScanLine(from_y + row) + from_x * 3;
    std::copy(src, src + kTilePixels * 3, to.scanLine(row) + to_x * 3);
  }
}

}  // namespace

QRect CentreSquare(QSize size) {
  const Square square = pellarin::CentreSquare(size.width(), size.height());
  return {square.left, square.top, square.side, square.side};
}

QImage MakePicture(const QImage& photo) {
  assert(!photo.isNull());
  // White is laid under the photo before scaling, so that the colours hidden in transparent pixels
  // are not averaged into their neighbours.
  const QImage square = Opaque(photo).copy(CentreSquare(photo.size()));
  return square.scaled(kBoardPixels, kBoardPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB888);
}

QImage ComposeStrip(const QImage& faces, const QImage& picture) {
  // These preconditions are only asserted, so a build with NDEBUG does not check them: the caller
  // must have checked the sizes of the faces.
  assert(faces.width() >= StripLeft(kFaceTiles) && faces.height() >= kTilePixels);
  assert(picture.width() == kBoardPixels && picture.height() == kBoardPixels);
  const QImage face_pixels = Opaque(faces).convertToFormat(QImage::Format_RGB888);
  const QImage picture_pixels = picture.convertToFormat(QImage::Format_RGB888);
  // The new image starts uninitialised; the 2 faces and 64 pieces, 66 tiles of 40 pixels, fill its
  // 2640 columns.
  QImage strip(kStripWidth, kStripHeight, QImage::Format_RGB888);
  for (int face = 0; face < kFaceTiles; ++face) CopyTile(face_pixels, StripLeft(face), 0, strip, StripLeft(face));
  ForEachPiece([&](std::int32_t, int picture_left, int picture_top, int strip_left) {
    CopyTile(picture_pixels, picture_left, picture_top, strip, strip_left);
  });
  return strip;
}

}  // namespace pellarin::picture
