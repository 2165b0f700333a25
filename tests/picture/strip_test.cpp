// The strip pellarin-picture writes: every tile against the centre square of the source, faces kept.
#include <algorithm>
#include <cmath>
#include <string>

#include <QColorSpace>
#include <QTransform>
#include <gtest/gtest.h>

#include "board_art.h"
#include "jpeg_decode.h"
#include "support.h"

namespace pellarin::picture::test {

using Rgb = test_support::DecodedJpeg;
using test_support::DecodeJpegFile;
namespace {

enum class Format { kPng, kJpeg };

struct StripCase {
  const char* name;
  int width;  // as the picture is seen, after any Exif rotation
  int height;
  Format format = Format::kPng;
  int alpha = 255;      // uniform opacity of the PNG
  int orientation = 1;  // Exif orientation of the JPEG: 6 means stored turned a quarter left
};

// Largest difference of one channel of one pixel from the exact value: JPEG's loss on a smooth gradient,
// twice for a JPEG input. A tile from the wrong place, an uncropped or off-centre picture, or lost
// transparency is off by 20 or more over whole tiles.
constexpr double kPixelTolerance = 8;
constexpr double kTileMeanTolerance = 1.5;
// The faces have sharp edges, which a second JPEG pass blurs by up to about 30 levels; a wrong tile in their
// place (the magenta of the faces file's other tiles, or a piece of the picture) is off by 100 or more.
constexpr double kFacePixelTolerance = 48;
constexpr double kFaceMeanTolerance = 3;

// Where output pixel u (0 ... 319) of the hidden picture samples the source along a side of `length`,
// whose centre square has side `side`: the pixel's centre mapped back, kept inside the picture.
double SourceCoordinate(int u, int length, int side) {
  const double start = (length - side) / 2;
  return std::clamp(start + (u + 0.5) * side / 320.0 - 0.5, 0.0, length - 1.0);
}

void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class StripTest : public testing::TestWithParam<StripCase> {
 protected:
  void SetUp() override {
    faces_ = FacesStrip();
    WriteJpeg(dir_ / "faces.jpg", faces_);
    const StripCase& c = GetParam();
    const Gradient gradient{c.width, c.height};
    if (c.format == Format::kPng) {
      input_ = "photo.png";
      WritePng(dir_ / input_, gradient.Render(c.alpha));
    } else {
      input_ = "photo.jpg";
      QImage stored = gradient.Render();
      if (c.orientation == 6) stored = stored.transformed(QTransform().rotate(-90));
      WriteJpeg(dir_ / input_, stored, c.orientation);
    }
  }

  ScratchDir dir_;
  QImage faces_;
  std::string input_;
};

TEST_P(StripTest, TilesHoldTheCentreSquareRowByRowBehindTheFaces) {
  const StripCase& c = GetParam();
  const Outcome run = RunTool({"--faces", "faces.jpg", input_, "graphics"}, dir_.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Rgb strip = DecodeJpegFile(dir_ / "graphics");
  ASSERT_EQ(strip.width, kStripWidth);
  ASSERT_EQ(strip.height, kTilePixels);

  // Tiles 0 and 1 are the faces file's own, within JPEG loss (the faces file is itself a JPEG).
  const Rgb faces = DecodeJpegFile(dir_ / "faces.jpg");
  for (int tile = 0; tile < 2; ++tile) {
    double worst = 0;
    double sum = 0;
    for (int y = 0; y < kTilePixels; ++y) {
      for (int x = tile * kTilePixels; x < (tile + 1) * kTilePixels; ++x) {
        for (int ch = 0; ch < 3; ++ch) {
          const double diff = std::abs(double(strip.At(x, y)[ch]) - faces.At(x, y)[ch]);
          worst = std::max(worst, diff);
          sum += diff;
        }
      }
    }
    EXPECT_LE(worst, kFacePixelTolerance) << "face tile " << tile;
    EXPECT_LE(sum / (kTilePixels * kTilePixels * 3), kFaceMeanTolerance) << "face tile " << tile;
  }

  const Gradient g{c.width, c.height};
  const int side = std::min(c.width, c.height);
  const double a = c.alpha / 255.0;
  const auto seen = [a](double value) { return value * a + 255.0 * (1 - a); };  // over white
  for (int cell = 1; cell <= 64; ++cell) {
    const int row = (cell - 1) / 8;
    const int column = (cell - 1) % 8;
    const int tile = cell + 1;
    double worst = 0;
    double sum = 0;
    for (int y = 0; y < kTilePixels; ++y) {
      const double sy = SourceCoordinate(row * kTilePixels + y, c.height, side);
      for (int x = 0; x < kTilePixels; ++x) {
        const double sx = SourceCoordinate(column * kTilePixels + x, c.width, side);
        const double expected[3] = {seen(g.Red(sx)), seen(g.Green(sy)), seen(g.Blue(sx, sy))};
        const std::uint8_t* got = strip.At(tile * kTilePixels + x, y);
        for (int ch = 0; ch < 3; ++ch) {
          const double diff = std::abs(got[ch] - expected[ch]);
          worst = std::max(worst, diff);
          sum += diff;
        }
      }
    }
    EXPECT_LE(worst, kPixelTolerance) << "cell " << cell << " (tile " << tile << ")";
    EXPECT_LE(sum / (kTilePixels * kTilePixels * 3), kTileMeanTolerance) << "cell " << cell << " (tile " << tile << ")";
  }
}

// A photo tagged with a wide-gamut profile reaches the strip in sRGB, the colours the game shows: a flat
// ProPhoto grey of 128 is about 146 in sRGB, far outside JPEG loss of the untouched 128.
TEST(StripColourTest, ProfileIsConvertedToSrgb) {
  ScratchDir dir;
  WriteJpeg(dir / "faces.jpg", FacesStrip());
  QImage photo(200, 200, QImage::Format_RGB32);
  photo.fill(qRgb(128, 128, 128));
  photo.setColorSpace(QColorSpace(QColorSpace::ProPhotoRgb));
  WritePng(dir / "wide.png", photo);
  const QRgb expected =
      QColorSpace(QColorSpace::ProPhotoRgb).transformationToColorSpace(QColorSpace::SRgb).map(qRgb(128, 128, 128));
  ASSERT_GT(qGreen(expected) - 128, 3 * kPixelTolerance / 2);

  const Outcome run = RunTool({"--faces", "faces.jpg", "wide.png", "graphics"}, dir.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Rgb strip = DecodeJpegFile(dir / "graphics");
  for (int tile : {2, 33, 65}) {
    const std::uint8_t* p = strip.At(tile * kTilePixels + 20, 20);
    EXPECT_NEAR(p[0], qRed(expected), kPixelTolerance) << "tile " << tile;
    EXPECT_NEAR(p[1], qGreen(expected), kPixelTolerance) << "tile " << tile;
    EXPECT_NEAR(p[2], qBlue(expected), kPixelTolerance) << "tile " << tile;
  }
}

const StripCase kStripCases[] = {
    {"Landscape", 600, 400},
    {"Portrait", 400, 600},
    {"ExactSize", 320, 320},
    {"SmallestAllowedIsEnlarged", 64, 64},
    {"LargePhoto", 2400, 1600},
    {"OddLeftover", 641, 480},
    {"HalfTransparentOverWhite", 500, 500, Format::kPng, 128},
    {"JpegInput", 800, 600, Format::kJpeg},
    {"LargeJpegDecodedSmaller", 4000, 3000, Format::kJpeg},
    {"JpegTurnedByExif", 600, 400, Format::kJpeg, 255, 6},
};

INSTANTIATE_TEST_SUITE_P(Sources, StripTest, testing::ValuesIn(kStripCases),
                         [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellarin::picture::test
