// The tile strip behind "graphics": both faces, then the hidden picture cut into 64 tiles row by row.
#include <cassert>

#include <QPainter>

#include "art_set.h"

namespace pellarin::data {

QImage BuildStrip(const QImage& covered, const QImage& reachable, const QImage& picture) {
  assert(covered.size() == QSize(kTilePixels, kTilePixels) && reachable.size() == QSize(kTilePixels, kTilePixels));
  assert(picture.size() == QSize(kBoardPixels, kBoardPixels));
  QImage strip(kStripWidth, kStripHeight, QImage::Format_RGB32);
  strip.fill(Qt::black);
  QPainter painter(&strip);
  painter.drawImage(StripLeft(kCoveredTile), 0, covered);
  painter.drawImage(StripLeft(kReachableTile), 0, reachable);
  ForEachPiece([&](std::int32_t, int picture_left, int picture_top, int strip_left) {
    painter.drawImage(QPoint(strip_left, 0), picture, QRect(picture_left, picture_top, kTilePixels, kTilePixels));
  });
  return strip;
}

}  // namespace pellarin::data
