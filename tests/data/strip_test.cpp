// Tests of the strip's layout (which square of the picture goes to which tile) and of its JPEG encoding.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

#include "art_set.h"
#include "jpeg_decode.h"
#include "jpeg_writer.h"

namespace pellarin::data {
namespace {

// Square (row, column) of the test picture gets its own flat colour.
QRgb SquareColour(int row, int column) { return qRgb(20 + column * 30, 20 + row * 30, (row * 8 + column) % 2 ? 220 : 40); }

QImage TestPicture() {
  QImage picture(kBoardPixels, kBoardPixels, QImage::Format_RGB32);
  for (int y = 0; y < kBoardPixels; ++y) {
    for (int x = 0; x < kBoardPixels; ++x) picture.setPixel(x, y, SquareColour(y / kTilePixels, x / kTilePixels));
  }
  return picture;
}

QImage Flat(QRgb colour) {
  QImage tile(kTilePixels, kTilePixels, QImage::Format_RGB32);
  tile.fill(colour);
  return tile;
}

TEST(DataStripLayout, FacesFirstThenThePictureRowByRow) {
  const QImage strip = BuildStrip(Flat(qRgb(1, 2, 3)), Flat(qRgb(250, 240, 230)), TestPicture());
  ASSERT_EQ(strip.size(), QSize(2640, 40));
  EXPECT_EQ(strip.pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(strip.pixel(79, 39), qRgb(250, 240, 230));
  // Tile n + 1 is cell n: tile 2 the top-left square, 9 the top-right, 58 the bottom-left, 65 the bottom-right.
  for (int cell = 1; cell <= 64; ++cell) {
    const int tile = cell + 1;
    const QRgb want = SquareColour((cell - 1) / 8, (cell - 1) % 8);
    EXPECT_EQ(strip.pixel(tile * kTilePixels, 0), want) << "tile " << tile;
    EXPECT_EQ(strip.pixel(tile * kTilePixels + 39, 39), want) << "tile " << tile;
  }
  EXPECT_EQ(strip.pixel(9 * kTilePixels, 0), SquareColour(0, 7));
  EXPECT_EQ(strip.pixel(58 * kTilePixels, 0), SquareColour(7, 0));
  EXPECT_EQ(strip.pixel(65 * kTilePixels, 0), SquareColour(7, 7));
}

// Neighbouring tiles of very different colour must not bleed into each other through the JPEG: the encoder
// keeps full-resolution colour, and its 8 x 8 blocks line up with the 40 x 40 tiles.
TEST(DataStripLayout, JpegKeepsEveryTileToItselfRightUpToItsEdges) {
  const QImage strip = BuildStrip(Flat(qRgb(30, 40, 60)), Flat(qRgb(250, 215, 100)), TestPicture());
  const auto bytes = EncodeJpeg(strip, 95);
  const test_support::DecodedJpeg decoded = test_support::DecodeJpeg(bytes);
  ASSERT_EQ(decoded.width, 2640);
  ASSERT_EQ(decoded.height, 40);
  EXPECT_FALSE(decoded.progressive);
  int worst = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 2640; ++x) {
      const QRgb want = strip.pixel(x, y);
      const std::uint8_t* got = &decoded.rgb[(std::size_t(y) * 2640 + std::size_t(x)) * 3];
      worst = std::max({worst, std::abs(got[0] - qRed(want)), std::abs(got[1] - qGreen(want)),
                        std::abs(got[2] - qBlue(want))});
    }
  }
  EXPECT_LE(worst, 6) << "a tile edge smeared";
  EXPECT_EQ(EncodeJpeg(strip, 95), bytes) << "the encoding must be the same every time";
}

}  // namespace
}  // namespace pellarin::data
