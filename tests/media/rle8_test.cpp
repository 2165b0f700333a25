// tests/media/rle8_test.cpp: RLE8 escapes decoded onto a picture, coding round trips, and RLE8 clips.
#include <gtest/gtest.h>

#include <random>

#include "avi.h"
#include "avi_builder.h"
#include "rle8.h"

namespace media_test {
namespace {

using Picture = std::vector<std::uint8_t>;

// Every case decodes onto a 4 x 3 picture that starts as `before` (top-down); bitmap line 0 is the bottom row.
struct Escapes {
  const char* name;
  Bytes data;
  Picture expected;
};

void PrintTo(const Escapes& p, std::ostream* os) { *os << p.name; }

const Picture kBefore = {1, 1, 1, 1,
                         2, 2, 2, 2,
                         3, 3, 3, 3};

const Escapes kEscapes[] = {
    {"runs_and_end_of_line", {4, 7, 0, 0, 2, 8, 2, 9, 0, 0, 1, 5, 3, 6, 0, 1},
     {5, 6, 6, 6,
      8, 8, 9, 9,
      7, 7, 7, 7}},
    {"absolute_odd_count_is_padded", {0, 3, 10, 11, 12, 0xEE, 1, 13, 0, 1},
     {1, 1, 1, 1,
      2, 2, 2, 2,
      10, 11, 12, 13}},
    {"absolute_even_count", {0, 4, 10, 11, 12, 13, 0, 0, 0, 4, 20, 21, 22, 23, 0, 1},
     {1, 1, 1, 1,
      20, 21, 22, 23,
      10, 11, 12, 13}},
    {"skip_keeps_the_pixels_it_passes", {1, 9, 0, 2, 2, 1, 1, 8, 0, 1},
     {1, 1, 1, 1,
      2, 2, 2, 8,
      9, 3, 3, 3}},
    {"skip_right_on_the_same_line", {0, 2, 3, 0, 1, 4, 0, 1},
     {1, 1, 1, 1,
      2, 2, 2, 2,
      3, 3, 3, 4}},
    {"skip_straight_up", {0, 2, 0, 2, 2, 6, 0, 1},
     {6, 6, 1, 1,
      2, 2, 2, 2,
      3, 3, 3, 3}},
    {"end_of_bitmap_at_once", {0, 1, 4, 9},
     kBefore},
    {"data_ends_without_end_of_bitmap", {2, 5},
     {1, 1, 1, 1,
      2, 2, 2, 2,
      5, 5, 3, 3}},
    {"run_past_the_right_edge_is_clipped", {9, 5, 0, 0, 1, 6},
     {1, 1, 1, 1,
      6, 2, 2, 2,
      5, 5, 5, 5}},
    {"absolute_past_the_right_edge_is_clipped", {0, 5, 10, 11, 12, 13, 14, 0, 1, 6},
     {1, 1, 1, 1,
      2, 2, 2, 2,
      10, 11, 12, 13}},
    {"lines_past_the_top_are_ignored", {0, 0, 0, 0, 1, 4, 0, 0, 1, 7},
     {4, 1, 1, 1,
      2, 2, 2, 2,
      3, 3, 3, 3}},
};

class Rle8Escapes : public testing::TestWithParam<Escapes> {};

TEST_P(Rle8Escapes, DecodeOntoThePicture) {
  Picture picture = kBefore;
  media::DecodeRle8(GetParam().data, 4, 3, picture);
  EXPECT_EQ(picture, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, Rle8Escapes, testing::ValuesIn(kEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rle8Errors, BrokenCodesThrow) {
  const std::pair<const char*, Bytes> cases[] = {
      {"count without index", {3}},
      {"escape without code", {2, 5, 0}},
      {"skip without offsets", {0, 2}},
      {"skip with one offset", {0, 2, 1}},
      {"absolute group cut short", {0, 5, 1, 2, 3}},
      {"skip past the right edge", {1, 1, 0, 2, 4, 0}},
      {"skip past the top", {0, 2, 0, 3}},
      {"skip far past the top", {0, 2, 255, 255}},
  };
  for (const auto& [what, data] : cases) {
    Picture picture = kBefore;
    EXPECT_THROW(media::DecodeRle8(data, 4, 3, picture), media::ClipError) << what;
  }
}

// Pictures of several sizes (rows and runs longer than one code can carry, and taller than one skip) and pairs
// with few, many or no changes: a key frame rebuilds the picture from anything, a delta frame from its predecessor.
TEST(Rle8Coding, KeyAndDeltaFramesRebuildThePicture) {
  std::mt19937 random(7);
  const std::pair<int, int> sizes[] = {{1, 1}, {4, 3}, {7, 5}, {40, 40}, {300, 2}, {3, 300}, {600, 1}};
  const double change_rates[] = {0.0, 0.01, 0.2, 1.0};
  for (auto [w, h] : sizes) {
    const std::size_t n = static_cast<std::size_t>(w) * h;
    for (double rate : change_rates) {
      for (int palette_bits : {1, 8}) {  // long runs of one colour, or noise
        Picture previous(n), picture(n);
        for (auto& p : previous) p = static_cast<std::uint8_t>(random() % (1u << palette_bits));
        std::bernoulli_distribution changes(rate);
        for (std::size_t i = 0; i < n; ++i)
          picture[i] = changes(random) ? static_cast<std::uint8_t>(random() % (1u << palette_bits)) : previous[i];
        const std::string where = std::to_string(w) + "x" + std::to_string(h) + " rate " + std::to_string(rate) +
                                  " bits " + std::to_string(palette_bits);

        Picture from_junk(n, 0x5A);
        media::DecodeRle8(media::EncodeRle8Key(picture, w, h), w, h, from_junk);
        EXPECT_EQ(from_junk, picture) << "key frame " << where;

        Picture from_previous = previous;
        const Bytes delta = media::EncodeRle8Delta(previous, picture, w, h);
        media::DecodeRle8(delta, w, h, from_previous);
        EXPECT_EQ(from_previous, picture) << "delta frame " << where;
        if (rate == 0.0) {
          EXPECT_EQ(delta, (Bytes{0, 1})) << where;
        }
      }
    }
  }
}

TEST(Rle8Coding, RunsAndAbsoluteGroupsAreCompact) {
  const Picture flat(40 * 40, 9);
  EXPECT_LE(media::EncodeRle8Key(flat, 40, 40).size(), 40u * 4 + 2);  // one run and an end of line per row
  Picture one_change = flat;
  one_change[40 * 20 + 20] = 3;
  EXPECT_LE(media::EncodeRle8Delta(flat, one_change, 40, 40).size(), 12u);  // a skip, one run, end of bitmap
}

// A hand-made RLE8 clip: the second and third frames change only part of the picture and keep the rest, and the
// first frame starts from palette index 0.
TEST(Rle8Clip, PartialFramesKeepThePreviousPicture) {
  AviRecipe r;
  r.width = 3;
  r.height = 2;
  r.bits = 8;
  r.compression = 1;
  r.handler = "mrle";
  r.palette = {0x000010, 0x000011, 0x000012, 0x000013};
  r.frames = {
      {0, 2, 1, 0, 2, 1, 0, 1},  // bottom row: index 0 (skipped), 1, 1; the top row is never written
      {0, 2, 0, 1, 3, 2, 0, 1},  // top row: 2 2 2
      {0, 2, 2, 0, 1, 3, 0, 1},  // bottom row's right pixel: 3
  };
  const media::Clip clip = media::ReadClip(BuildAvi(r));
  ASSERT_EQ(clip.frames.size(), 3u);
  const auto c = [](std::uint32_t rgb) { return Argb(rgb); };
  EXPECT_EQ(clip.frames[0], (std::vector<std::uint32_t>{c(0x10), c(0x10), c(0x10), c(0x10), c(0x11), c(0x11)}));
  EXPECT_EQ(clip.frames[1], (std::vector<std::uint32_t>{c(0x12), c(0x12), c(0x12), c(0x10), c(0x11), c(0x11)}));
  EXPECT_EQ(clip.frames[2], (std::vector<std::uint32_t>{c(0x12), c(0x12), c(0x12), c(0x10), c(0x11), c(0x13)}));
}

}  // namespace
}  // namespace media_test
