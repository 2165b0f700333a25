// ImageList: how many images a bitmap gives, the size refusal, and drawing that replaces exactly one image.
#include <ostream>
#include <gtest/gtest.h>

#include "bitmap.h"
#include "fixtures.h"
#include "errors.h"
#include "image_list.h"

namespace {

using forms::Bitmap;
using forms::ImageList;

using fixtures::Mark;
using fixtures::Patterned;

struct AddCase {
  int width, height;
  int images;  // -1: refused with "Invalid image size"
};
[[maybe_unused]] void PrintTo(const AddCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height;
  if (c.images < 0)
    *out << "_refused";
  else
    *out << "_gives_" << c.images;
}

class ImageListAdd : public testing::TestWithParam<AddCase> {};

TEST_P(ImageListAdd, AppendsWidthDivFortyImagesOrRefuses) {
  const AddCase c = GetParam();
  ImageList list;
  const Bitmap strip = Patterned(c.width, c.height);
  if (c.images < 0) {
    try {
      list.Add(strip);
      FAIL() << "accepted a " << c.width << " x " << c.height << " bitmap";
    } catch (const forms::EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), "Invalid image size");
      EXPECT_STREQ(e.ClassName(), "EInvalidOperation");
    }
    EXPECT_EQ(list.Count(), 0);
    return;
  }
  EXPECT_EQ(list.Add(strip), 0);
  ASSERT_EQ(list.Count(), c.images);
  // Each image is its 40 × 40 square of the top rows, pixel for pixel.
  Bitmap target(40, 40);
  for (int i : {0, c.images / 2, c.images - 1}) {
    list.Draw(target, 0, 0, i);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(target.Pixel(x, y), Mark(40 * i + x, y)) << "image " << i;
  }
}

// Division rounds down: 2679 columns give 66 images, and 79 × 41 gives one, its spare columns and
// row ignored. A side of 39 is refused however long the other is.
INSTANTIATE_TEST_SUITE_P(Sizes, ImageListAdd,
                         testing::Values(AddCase{66 * 40, 40, 66}, AddCase{67 * 40 - 1, 40, 66},
                                         AddCase{67 * 40, 40, 67}, AddCase{66 * 40, 80, 66},
                                         AddCase{40, 40, 1}, AddCase{79, 41, 1}, AddCase{39, 40, -1},
                                         AddCase{40, 39, -1}, AddCase{2640, 39, -1}, AddCase{39, 2640, -1}));

TEST(ImageList, HasTheSettingsTheBoardUses) {
  ImageList list;
  EXPECT_EQ(list.Width(), 40);
  EXPECT_EQ(list.Height(), 40);
  EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, KeepsItsOwnCopyOfThePixels) {
  ImageList list;
  Bitmap strip = Patterned(80, 40);
  list.Add(strip);
  strip.SetPixel(41, 1, 0xFF000000u);
  Bitmap target(40, 40);
  list.Draw(target, 0, 0, 1);
  EXPECT_EQ(target.Pixel(1, 1), Mark(41, 1));
}

TEST(ImageList, SecondAddAppendsAfterTheFirst) {
  ImageList list;
  const Bitmap first = Patterned(80, 40);
  Bitmap second(120, 40);
  second.Assign(Patterned(120, 40));
  second.SetPixel(0, 0, 0xFF00FF00u);
  EXPECT_EQ(list.Add(first), 0);
  EXPECT_EQ(list.Add(second), 2);
  EXPECT_EQ(list.Count(), 5);
  Bitmap target(40, 40);
  list.Draw(target, 0, 0, 2);
  EXPECT_EQ(target.Pixel(0, 0), 0xFF00FF00u);
}

TEST(ImageList, AnIndexItDoesNotHoldDrawsNothing) {
  ImageList list;
  list.Add(Patterned(80, 40));
  const Bitmap before = Patterned(40, 40);
  for (int index : {-1, 2, 65, 1000000}) {
    Bitmap target = before;
    list.Draw(target, 0, 0, index);
    EXPECT_EQ(target, before) << "index " << index;
  }
}

struct DrawCase {
  int x, y;
};
[[maybe_unused]] void PrintTo(const DrawCase& c, std::ostream* out) { *out << "at_" << c.x << "_" << c.y; }

class ImageListDraw : public testing::TestWithParam<DrawCase> {};

// Drawing at an offset replaces the pixels under the image, clipped to the target, and no others.
TEST_P(ImageListDraw, ReplacesOnlyThePixelsUnderTheImage) {
  const DrawCase c = GetParam();
  ImageList list;
  list.Add(Patterned(80, 40));
  Bitmap target(70, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 70; ++x) target.SetPixel(x, y, 0xFF00FF00u);
  list.Draw(target, c.x, c.y, 1);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 70; ++x) {
      const bool under = x >= c.x && x < c.x + 40 && y >= c.y && y < c.y + 40;
      ASSERT_EQ(target.Pixel(x, y), under ? Mark(40 + x - c.x, y - c.y) : 0xFF00FF00u) << x << "," << y;
    }
}

// {69, 59} overlaps the target in a single pixel, {50, 40} in 20 × 20, and the last two miss it
// entirely.
INSTANTIATE_TEST_SUITE_P(Places, ImageListDraw,
                         testing::Values(DrawCase{0, 0}, DrawCase{10, 5}, DrawCase{50, 40}, DrawCase{-20, -30},
                                         DrawCase{69, 59}, DrawCase{70, 0}, DrawCase{-40, 0}));

TEST(ImageList, DrawIntoATargetOfTheRightSizeAllocatesNothing) {
  ImageList list;
  list.Add(Patterned(80, 40));
  Bitmap target(40, 40);
  const uchar* bits = target.Image().constBits();
  list.Draw(target, 0, 0, 0);
  list.Draw(target, 0, 0, 1);
  EXPECT_EQ(target.Image().constBits(), bits);
}

}  // namespace
