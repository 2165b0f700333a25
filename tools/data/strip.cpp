// The tile strip behind "graphics": both faces, then the hidden picture cut into 64 tiles row by row.
#include <cassert>

#include <QPainter>

#include "art_set.h"

namespace pellarin::data {

QImage BuildStrip(const QImage& covered, const QImage& reachable, const QImage& picture) {
  assert(covered.size() == QSize(kTile, kTile) && reachable.size() == QSize(kTile, kTile));
  assert(picture.size() == QSize(kPictureSide, kPictureSide));
  QImage strip(kTile * kTiles, kTile, QImage::Format_RGB32);
  strip.fill(Qt::black);
  QPainter painter(&strip);
  painter.drawImage(0, 0, covered);
  painter.drawImage(kTile, 0, reachable);
  constexpr int per_row = kPictureSide / kTile;
  for (int cell = 1; cell <= per_row * per_row; ++cell) {
    const int row = (cell - 1) / per_row, column = (cell - 1) % per_row;
    // Tile cell + 1 holds the cell's square of the picture.
    painter.drawImage(QPoint((cell + 1) * kTile, 0), picture, QRect(column * kTile, row * kTile, kTile, kTile));
  }
  return strip;
}

}  // namespace pellarin::data
