// Bitmap: size changes keep the pixels inside, equal sizes are left alone, copies never share pixels.
#include <ostream>
#include <gtest/gtest.h>

#include "bitmap.h"
#include "fixtures.h"

namespace {

using forms::Bitmap;

using fixtures::Mark;
using fixtures::Patterned;

struct ResizeCase {
  int width, height;          // start
  int new_width, new_height;  // SetHeight, then SetWidth
};
[[maybe_unused]] void PrintTo(const ResizeCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height << "_to_" << c.new_width << "x" << c.new_height;
}

class BitmapResize : public testing::TestWithParam<ResizeCase> {};

TEST_P(BitmapResize, KeepsThePixelsInsideTheNewSize) {
  const ResizeCase c = GetParam();
  Bitmap bitmap = Patterned(c.width, c.height);
  bitmap.SetHeight(c.new_height);
  bitmap.SetWidth(c.new_width);
  ASSERT_EQ(bitmap.Width(), c.new_width);
  ASSERT_EQ(bitmap.Height(), c.new_height);
  for (int y = 0; y < c.new_height; ++y)
    for (int x = 0; x < c.new_width; ++x) {
      const bool old = x < c.width && y < c.height;
      ASSERT_EQ(bitmap.Pixel(x, y), old ? Mark(x, y) : 0xFFFFFFFFu) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BitmapResize,
                         testing::Values(ResizeCase{2640, 40, 40, 40},   // the first fetch from a strip
                                         ResizeCase{2640, 80, 40, 40},   // a strip of two rows of tiles
                                         ResizeCase{40, 40, 40, 40},     // already the size
                                         ResizeCase{30, 20, 40, 40},     // grows in both dimensions
                                         ResizeCase{50, 30, 40, 40},     // narrower and taller
                                         ResizeCase{1, 1, 3, 2}));

TEST(Bitmap, EmptyBitmapGrowsWhite) {
  Bitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  bitmap.SetHeight(40);
  EXPECT_TRUE(bitmap.Empty()) << "no width yet";
  bitmap.SetWidth(40);
  ASSERT_FALSE(bitmap.Empty());
  EXPECT_EQ(bitmap.Pixel(39, 39), 0xFFFFFFFFu);
}

TEST(Bitmap, ADimensionThatHasTheValueIsLeftAlone) {
  Bitmap bitmap = Patterned(40, 40);
  const uchar* before = bitmap.Image().constBits();
  bitmap.SetHeight(40);
  bitmap.SetWidth(40);
  bitmap.SetSize(40, 40);
  EXPECT_EQ(bitmap.Image().constBits(), before) << "setting an unchanged size must not reallocate";
  EXPECT_EQ(bitmap.Pixel(39, 39), Mark(39, 39));
}

// Each way of copying must give an independent picture, in both directions.
enum class CopyWay { kConstruct, kOperator, kAssign, kAssignSameSize };
[[maybe_unused]] void PrintTo(CopyWay way, std::ostream* out) {
  constexpr const char* kNames[] = {"Construct", "Operator", "Assign", "AssignSameSize"};
  *out << kNames[static_cast<int>(way)];
}

class BitmapCopy : public testing::TestWithParam<CopyWay> {};

TEST_P(BitmapCopy, IsATrueCopy) {
  Bitmap source = Patterned(40, 40);
  Bitmap copy = GetParam() == CopyWay::kAssignSameSize ? Bitmap(40, 40) : Bitmap(3, 3);
  switch (GetParam()) {
    case CopyWay::kConstruct: copy = Bitmap(source); break;
    case CopyWay::kOperator: copy = source; break;
    case CopyWay::kAssign:
    case CopyWay::kAssignSameSize: copy.Assign(source); break;
  }
  ASSERT_EQ(copy, source);
  ASSERT_NE(copy.Image().constBits(), source.Image().constBits());
  source.SetPixel(5, 5, 0xFF123456u);
  EXPECT_EQ(copy.Pixel(5, 5), Mark(5, 5)) << "a write to the source reached the copy";
  copy.SetPixel(6, 6, 0xFF654321u);
  EXPECT_EQ(source.Pixel(6, 6), Mark(6, 6)) << "a write to the copy reached the source";
}

INSTANTIATE_TEST_SUITE_P(Ways, BitmapCopy,
                         testing::Values(CopyWay::kConstruct, CopyWay::kOperator, CopyWay::kAssign,
                                         CopyWay::kAssignSameSize));

TEST(Bitmap, SetImageDoesNotShareTheCallersPixels) {
  QImage image(4, 4, Bitmap::kFormat);
  image.fill(0xFF112233u);
  Bitmap bitmap;
  bitmap.SetImage(image);
  image.setPixel(1, 1, 0xFFABCDEFu);
  EXPECT_EQ(bitmap.Pixel(1, 1), 0xFF112233u);
  bitmap.SetPixel(2, 2, 0xFF000000u);
  EXPECT_EQ(image.pixel(2, 2), 0xFF112233u);
}

TEST(Bitmap, SetImageConvertsOtherFormatsToTwentyFourBitColour) {
  QImage image(2, 1, QImage::Format_RGB888);
  image.setPixel(0, 0, qRgb(10, 20, 30));
  image.setPixel(1, 0, qRgb(200, 100, 50));
  Bitmap bitmap;
  bitmap.SetImage(image);
  EXPECT_EQ(bitmap.Image().format(), Bitmap::kFormat);
  EXPECT_EQ(bitmap.Pixel(0, 0), 0xFF0A141Eu);
  EXPECT_EQ(bitmap.Pixel(1, 0), 0xFFC86432u);
}

}  // namespace
