// Reference tiles for the end-to-end tests: the "graphics" strip decoded here with libjpeg, and pixel comparisons.
#pragma once

#include <QImage>
#include <string>

namespace e2e {

// The strip decoded with libjpeg's defaults into an RGB32 image; a null image if it cannot be read.
QImage DecodeStrip(const std::string& path);

// The 40 × 40 tile `index` of a decoded strip.
QImage Tile(const QImage& strip, int index);

// The largest difference of any colour channel of any pixel; INT_MAX when the sizes differ.
int MaxChannelDifference(const QImage& a, const QImage& b);

// Same picture, allowing for rounding in a decoder or a display path.
inline bool SamePicture(const QImage& a, const QImage& b) { return MaxChannelDifference(a, b) <= 3; }

// Of the strip's tiles, the index of the one `cell` shows; -1 if none.
int WhichTile(const QImage& strip, const QImage& cell);

}  // namespace e2e
