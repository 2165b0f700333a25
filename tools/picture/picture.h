// The hidden picture made from a photo, and the tile strip that puts it behind the game's two cell faces.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include "board_art.h"

namespace pellarin::picture {

// Tile size, board size and the strip's layout are the game's (board_art.h).
inline constexpr int kMinimumSide = kMinimumPhotoSide;  // smaller photos are refused (board_art.h)

// A pixel as opaque RGB: a partly transparent one blended onto white, as a viewer shows it.
inline QRgb OnWhite(QRgb pixel) {
  const int a = qAlpha(pixel);
  const auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
  return qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
}

// The largest square centred in a picture of the given size (an odd leftover goes to the right or bottom).
QRect CentreSquare(QSize size);

// The 320 x 320 hidden picture: transparency laid over white, the centre square cut out and scaled with
// area averaging (enlarged bilinearly when the square is smaller than 320). Result in Format_RGB888.
QImage MakePicture(const QImage& photo);

// The 2640 x 40 strip: tiles 0 and 1 copied from the first two 40 x 40 squares of `faces`, then the picture's
// 64 squares row by row (cell n of the board is tile n + 1). `faces` must be at least 80 x 40 and
// `picture` 320 x 320. Result in Format_RGB888.
QImage ComposeStrip(const QImage& faces, const QImage& picture);

}  // namespace pellarin::picture
