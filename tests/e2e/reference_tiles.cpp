// The tile strip decoded by the tests' own libjpeg decoder (independent of the program's) and picture comparisons.
#include "reference_tiles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "jpeg_decode.h"

namespace e2e {

// Only a std::runtime_error from the decoder becomes a null image; other exceptions pass through
// to the caller.
QImage DecodeStrip(const std::string& path) {
  pellarin::test_support::DecodedJpeg decoded;
  try {
    decoded = pellarin::test_support::DecodeJpegFile(path);
  } catch (const std::runtime_error&) {
    return {};
  }
  QImage image(decoded.width, decoded.height, QImage::Format_RGB32);
  for (int y = 0; y < decoded.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < decoded.width; ++x) {
      const std::uint8_t* p = decoded.At(x, y);
      line[x] = qRgb(p[0], p[1], p[2]);
    }
  }
  return image;
}

// An index past the end does not fail: QImage fills the area outside the strip with zero pixels.
QImage Tile(const QImage& strip, int index) { return strip.copy(40 * index, 0, 40, 40); }

int MaxChannelDifference(const QImage& a, const QImage& b) {
  // Two null images have equal sizes and would otherwise count as identical with a difference of
  // 0.
  if (a.isNull() || b.isNull() || a.size() != b.size()) return INT_MAX;
  // Both are brought to 32 bits per pixel so that their rows can be read as QRgb, whatever format
  // they came in.
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  int worst = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      worst = std::max({worst, std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                        std::abs(qBlue(p[col]) - qBlue(q[col]))});
    }
  }
  return worst;
}

// The first tile within the tolerance wins. A null strip has width 0, so the loop never runs and
// the result is -1.
int WhichTile(const QImage& strip, const QImage& cell) {
  for (int i = 0; i * 40 < strip.width(); ++i) {
    if (SamePicture(Tile(strip, i), cell)) return i;
  }
  return -1;
}

}  // namespace e2e
