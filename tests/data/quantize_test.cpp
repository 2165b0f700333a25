// Tests of the data tool's colour reduction and the clip palette: exactness, limits, order and the brown key.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "art_set.h"
#include "colours.h"
#include "quantize.h"

namespace pellarin::data {
namespace {

// The standard fixes the number sequence mt19937 yields for a given seed, so the same n and seed
// give the same pixels on every platform. The low 24 bits become the colour and alpha is forced to
// 255, so the rule for transparent pixels never applies here.
std::vector<Colour> RandomPixels(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Colour> px;
  for (std::size_t i = 0; i < n; ++i) px.push_back(0xFF000000u | (rng() & 0xFFFFFFu));
  return px;
}

TEST(DataMedianCut, KeepsFewColoursExactlyAndNeverExceedsTheLimit) {
  const std::vector<Colour> few = {0xFF112233, 0xFF112233, 0xFFFFFFFF, 0x00000000, 0x00FF00FF};
  const auto exact = MedianCutPalette(few, 16);
  // Fully transparent pixels are one colour whatever their RGB.
  EXPECT_EQ(std::set<Colour>(exact.begin(), exact.end()), (std::set<Colour>{0xFF112233, 0xFFFFFFFF, 0x00000000}));
  // A limit of 1 is the edge case: all 5000 pixels have to share a single entry.
  for (int limit : {1, 2, 16, 255}) {
    EXPECT_LE(MedianCutPalette(RandomPixels(5000, 7), limit).size(), std::size_t(limit));
  }
  // 5000 random 24-bit colours are nearly all distinct, so there are far more candidates than
  // entries; this lower bound catches a reduction that stops splitting early.
  EXPECT_GE(MedianCutPalette(RandomPixels(5000, 7), 255).size(), 200u) << "the palette should use its room";
}

TEST(DataMedianCut, DependsOnTheColoursNotOnTheirOrder) {
  auto px = RandomPixels(3000, 11);
  const auto a = MedianCutPalette(px, 64);
  std::reverse(px.begin(), px.end());
  // This compares the vectors themselves, not sets, so the entries must also come out in the same
  // order.
  EXPECT_EQ(MedianCutPalette(px, 64), a);
}

TEST(DataMedianCut, ReducedImageStaysCloseToTheOriginal) {
  QImage gradient(64, 16, QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y) {
    // Red runs 0 to 252, green 255 down to 3 and blue 0 to 240, which makes 1024 distinct colours
    // for 16 entries.
    for (int x = 0; x < 64; ++x) gradient.setPixel(x, y, qRgba(x * 4, 255 - x * 4, y * 16, 255));
  }
  const QImage reduced = ReduceColours(gradient, 16);
  ASSERT_EQ(reduced.format(), QImage::Format_Indexed8);
  EXPECT_LE(reduced.colorCount(), 16);
  int worst = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 64; ++x) {
      // On an Indexed8 image pixel() looks the index up in the colour table, so both values are
      // real colours.
      const QRgb a = gradient.pixel(x, y), b = reduced.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  }
  EXPECT_LE(worst, 48);
}

TEST(DataMedianCut, SideBySideHalvesKeepTheirOwnColours) {
  QImage red(8, 8, QImage::Format_ARGB32), grey(8, 8, QImage::Format_ARGB32);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Red is at least 200 and green at most 140, so no source pixel of this half is grey.
      red.setPixel(x, y, qRgba(200 + x * 5, 20 * y, 10, 255));
      grey.setPixel(x, y, qRgba(100 + x * 10, 100 + x * 10, 100 + x * 10, 255));
    }
  }
  const QImage pair = ReduceColoursSideBySide(red, 4, grey, 3);
  ASSERT_EQ(pair.size(), QSize(16, 8));
  // The limits add up: 4 entries for the left half and 3 for the right.
  EXPECT_LE(pair.colorCount(), 7);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const QRgb g = pair.pixel(8 + x, y);
      EXPECT_TRUE(qRed(g) == qGreen(g) && qGreen(g) == qBlue(g)) << "a red entry leaked into the grey half";
      EXPECT_GT(qRed(pair.pixel(x, y)), 150);
    }
  }
}

// Frames with the brown itself and colours one step away from it: only exact brown may become index 0.
TEST(DataClipPalette, BrownIsEntryZeroAndOnlyExactBrownMapsToIt) {
  std::vector<QImage> frames;
  for (int f = 0; f < 3; ++f) {
    QImage frame(40, 40, QImage::Format_RGB32);
    frame.fill(QColor::fromRgb(kClipBackground));
    for (int i = 0; i < 40; ++i) {
      frame.setPixel(i, 20, 0xFF996634);                     // blue one higher than the brown
      frame.setPixel(i, 21, 0xFF986633);                     // red one lower
      frame.setPixel(i, 22 + f, qRgb(i * 6, 200, 255 - i));  // something else, moving
    }
    frames.push_back(frame);
  }
  const media::Rle8Clip clip = QuantiseClip(frames, 100000);
  EXPECT_EQ(clip.palette[0], RgbWord(kOverlayBrown));
  for (std::size_t i = 1; i < clip.palette.size(); ++i) EXPECT_NE(clip.palette[i], RgbWord(kOverlayBrown)) << "entry " << i;
  ASSERT_EQ(clip.frames.size(), 3u);
  for (std::size_t f = 0; f < 3; ++f) {
    const auto& px = clip.frames[f];
    EXPECT_EQ(px[0], 0);
    for (int x = 0; x < 40; ++x) {
      EXPECT_NE(px[std::size_t(20 * 40 + x)], 0);
      EXPECT_NE(px[std::size_t(21 * 40 + x)], 0);
    }
  }
  EXPECT_EQ(clip.micro_sec_per_frame, 100000u);
}

TEST(DataClipPalette, FramesReadBackAsTheImagesTheyCameFrom) {
  std::vector<QImage> frames;
  QImage frame(40, 40, QImage::Format_RGB32);
  frame.fill(QColor::fromRgb(kClipBackground));
  for (int i = 0; i < 40; ++i) frame.setPixel(i, i, qRgb(250, 240, 220));
  frames.push_back(frame);
  const auto images = ClipFramesAsImages(QuantiseClip(frames, 100000));
  ASSERT_EQ(images.size(), 1u);
  // The diagonal also pins the row order: an image turned upside down would have brown at (5, 5),
  // its line pixel having moved to row 34.
  EXPECT_EQ(images[0].pixel(5, 5), qRgb(250, 240, 220));
  EXPECT_EQ(images[0].pixel(5, 6), kClipBackground);
}

}  // namespace
}  // namespace pellarin::data
