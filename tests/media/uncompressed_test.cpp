// tests/media/uncompressed_test.cpp: BI_RGB frames of 8, 24 and 32 bits, bottom-up and top-down, padded rows.
#include <gtest/gtest.h>

#include "avi.h"
#include "avi_builder.h"

namespace media_test {
namespace {

// The picture every fixture holds, top-down: red green blue / white black 0x123456.
const std::vector<std::uint32_t> kPicture = {Argb(0xFF0000), Argb(0x00FF00), Argb(0x0000FF),
                                             Argb(0xFFFFFF), Argb(0x000000), Argb(0x123456)};
// The same six colours as kPicture in the same order, without Argb, so palette index i stands for
// pixel i. That is why the bottom-up 8-bit fixtures begin with 3, 4, 5, the lower row, and the
// top-down one with 0, 1, 2.
const std::vector<std::uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x123456};

struct Fixture {
  const char* name;
  int bits;
  // The sign goes into the recipe unchanged and tells the reader the row order; the clip read back
  // must report a height of 2 for both signs.
  int height;  // negative: top-down
  Bytes frame;
};

// GoogleTest finds this overload by argument type and prints the name instead of a dump of the
// struct's bytes.
void PrintTo(const Fixture& p, std::ostream* os) { *os << p.name; }

// Each frame is written out by hand, in file byte order (B, G, R), rows padded to 4 bytes.
const Fixture kFixtures[] = {
    {"rgb24_bottom_up", 24, 2,
     {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x56, 0x34, 0x12, 0, 0, 0,
      0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0}},
    {"rgb24_top_down", 24, -2,
     {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0,
      0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x56, 0x34, 0x12, 0, 0, 0}},
    {"rgb24_rows_not_padded", 24, 2,
     {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x56, 0x34, 0x12,
      0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00}},
    {"rgb32_bottom_up_fourth_byte_ignored", 32, 2,
     {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x99, 0x56, 0x34, 0x12, 0x7F,
      0x00, 0x00, 0xFF, 0x01, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF}},
    {"rgb32_top_down", 32, -2,
     {0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,
      0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x56, 0x34, 0x12, 0x00}},
    {"pal8_bottom_up", 8, 2, {3, 4, 5, 0xAA, 0, 1, 2, 0xAA}},
    {"pal8_top_down", 8, -2, {0, 1, 2, 0, 3, 4, 5, 0}},
    {"frame_longer_than_picture", 8, 2, {3, 4, 5, 0, 0, 1, 2, 0, 9, 9, 9, 9}},
};

class Uncompressed : public testing::TestWithParam<Fixture> {};

TEST_P(Uncompressed, DecodesToTheSamePicture) {
  const Fixture& f = GetParam();
  AviRecipe r;
  r.width = 3;
  r.height = f.height;
  r.bits = f.bits;
  // Only the 8-bit fixtures look colours up; the 24-bit and 32-bit ones carry them in the frame
  // itself.
  if (f.bits == 8) r.palette = kPalette;
  // The same bytes twice, so a row or frame offset carried over from the first frame would show in
  // the second.
  r.frames = {f.frame, f.frame};
  const media::Clip clip = media::ReadClip(BuildAvi(r));
  EXPECT_EQ(clip.width, 3);
  EXPECT_EQ(clip.height, 2);
  ASSERT_EQ(clip.frames.size(), 2u);
  EXPECT_EQ(clip.frames[0], kPicture);
  EXPECT_EQ(clip.frames[1], kPicture);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Uncompressed, testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// Palette sizes: biClrUsed 0 means 256; entries missing from the file, or past biClrUsed, are black.
TEST(Palette, ColoursUsedAndMissingEntries) {
  struct Case {
    std::uint32_t used;
    std::size_t written;
    std::vector<std::uint32_t> expected;  // colours of indices 0, 1, 2, 255
  };
  // With 256 entries written, index 255 has the colour 255 * 0x010203 = 0x010100FD, cut to
  // 0x0100FD. It is not black, so a lost last entry can be told from a present one. The second row
  // has all 256 entries in the file but declares two, so index 2 must turn black although its
  // colour is there.
  const Case cases[] = {
      {0, 256, {Argb(0x000000), Argb(0x010203), Argb(0x020406), Argb((255u * 0x010203u) & 0xFFFFFF)}},
      {2, 256, {Argb(0x000000), Argb(0x010203), Argb(0), Argb(0)}},
      {0, 2, {Argb(0x000000), Argb(0x010203), Argb(0), Argb(0)}},
      {256, 3, {Argb(0x000000), Argb(0x010203), Argb(0x020406), Argb(0)}},
  };
  for (const Case& c : cases) {
    AviRecipe r;
    r.width = 4;
    r.height = 1;
    r.bits = 8;
    r.colours_used = c.used;
    for (std::size_t i = 0; i < c.written; ++i) r.palette.push_back(static_cast<std::uint32_t>(i * 0x010203u) & 0xFFFFFF);
    // Four pixels of 8 bits fill a row of exactly 4 bytes, so no padding is needed. They pick the
    // first three palette entries and the last one.
    r.frames = {{0, 1, 2, 255}};
    const media::Clip clip = media::ReadClip(BuildAvi(r));
    EXPECT_EQ(clip.frames.at(0), c.expected) << "biClrUsed " << c.used << ", " << c.written << " entries";
  }
}

// An empty frame chunk (a dropped frame) repeats the picture before it.
TEST(Uncompressed, EmptyChunkRepeatsThePreviousFrame) {
  AviRecipe r;
  r.width = 1;
  r.height = 1;
  r.bits = 32;
  // Bytes run B, G, R, unused, so 0x33, 0x22, 0x11 is 0x112233. The empty chunk sits between two
  // different pictures: it must count as a frame of its own, and the frame after it must still
  // replace the repeated picture.
  r.frames = {{0x33, 0x22, 0x11, 0}, {}, {0x66, 0x55, 0x44, 0}};
  const media::Clip clip = media::ReadClip(BuildAvi(r));
  ASSERT_EQ(clip.frames.size(), 3u);
  EXPECT_EQ(clip.frames[0], std::vector<std::uint32_t>{Argb(0x112233)});
  EXPECT_EQ(clip.frames[1], std::vector<std::uint32_t>{Argb(0x112233)});
  EXPECT_EQ(clip.frames[2], std::vector<std::uint32_t>{Argb(0x445566)});
}

}  // namespace
}  // namespace media_test
