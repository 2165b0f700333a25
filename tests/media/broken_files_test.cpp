// tests/media/broken_files_test.cpp: truncated, damaged and oversized clips are refused with ClipError.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "avi.h"
#include "avi_builder.h"

namespace media_test {
namespace {

// Feeds ReadClip damaged AVI bytes and requires a ClipError or, where damage may leave a readable
// file, a clip that holds together. SmallClip goes through the real writer for the cut, limit and
// byte-change tests; GoodRecipe goes through BuildAvi for the table of named damages. FromRecipe
// alters the recipe before the build, while Patched and Renamed alter the finished bytes at a
// chunk located by FindChunk. The table drives one parameterised test, and a separate test reads
// the unaltered recipe as a control.
media::Rle8Clip SmallClip() {
  media::Rle8Clip clip;
  clip.width = 6;
  clip.height = 4;
  clip.micro_sec_per_frame = 40000;
  for (int i = 0; i < 256; ++i) clip.palette[i] = static_cast<std::uint32_t>(i) * 0x010101u;
  for (int f = 0; f < 4; ++f) {
    std::vector<std::uint8_t> frame(24, 2);
    for (int x = 0; x < 6; ++x) frame[6 + x] = static_cast<std::uint8_t>(f * 6 + x);
    clip.frames.push_back(frame);
  }
  return clip;
}

// A decoded clip must be whole: its size within the limits and every frame width*height pixels.
void ExpectConsistent(const media::Clip& clip, const media::ClipLimits& limits = {}) {
  // A failed ASSERT leaves only this helper, not the calling test. The sides come first, so the
  // products below are of positive numbers.
  ASSERT_GE(clip.width, 1);
  ASSERT_GE(clip.height, 1);
  ASSERT_LE(clip.width, limits.max_side);
  ASSERT_LE(clip.height, limits.max_side);
  for (const auto& f : clip.frames) ASSERT_EQ(f.size(), static_cast<std::size_t>(clip.width) * clip.height);
  // Every copy the caller keeps is in the budget: what the reader counted covers the frames it decoded.
  const std::size_t frame_bytes = static_cast<std::size_t>(clip.width) * clip.height * sizeof(std::uint32_t);
  // The count may exceed the frames alone: it can also hold working memory, such as the RLE8
  // scratch picture in the Limits cases.
  ASSERT_GE(clip.budgeted_bytes, clip.frames.size() * frame_bytes * static_cast<std::size_t>(limits.frame_copies));
  ASSERT_LE(clip.budgeted_bytes, limits.max_decoded_bytes);
}

// Cut anywhere, the file no longer matches its RIFF size and is refused.
TEST(Truncated, EveryPrefixIsRefused) {
  const Bytes file = media::WriteRle8Clip(SmallClip());
  for (std::size_t n = 0; n < file.size(); ++n) {
    const Bytes cut(file.begin(), file.begin() + static_cast<long>(n));
    EXPECT_THROW(media::ReadClip(cut), media::ClipError) << "cut at " << n;
  }
}

// Cut anywhere with the RIFF size patched to match, the inner chunks no longer fit: refused, or (cut between
// chunks) read as a clip whose frames are the first frames of the whole one.
TEST(Truncated, EveryPrefixWithMatchingRiffSizeIsRefusedOrAPrefixOfTheClip) {
  const Bytes file = media::WriteRle8Clip(SmallClip());
  const media::Clip whole = media::ReadClip(file);
  // Counts the cuts that could be read, so that the last check proves the comparison ran at least
  // once.
  int read = 0;
  // Starts at 12, the length of the RIFF id, size and form type, so the size field at offset 4
  // exists. That field leaves out the first 8 bytes: a cut of 12 gets 4.
  for (std::size_t n = 12; n < file.size(); ++n) {
    Bytes cut(file.begin(), file.begin() + static_cast<long>(n));
    PutU32(cut, 4, static_cast<std::uint32_t>(n - 8));
    try {
      const media::Clip clip = media::ReadClip(cut);
      ++read;
      ASSERT_LE(clip.frames.size(), whole.frames.size()) << "cut at " << n;
      for (std::size_t f = 0; f < clip.frames.size(); ++f) EXPECT_EQ(clip.frames[f], whole.frames[f]) << "cut at " << n;
    } catch (const media::ClipError&) {
    }
  }
  EXPECT_GE(read, 1);  // the cut just before idx1 leaves a sound clip without an index
}

// A sound 2 x 2 clip of 8-bit pixels. Rows are padded to 4 bytes, so each frame takes 8, lower row
// first: the second frame has index 1 twice in its lower row and 0 in its upper one.
AviRecipe GoodRecipe() {
  AviRecipe r;
  r.width = 2;
  r.height = 2;
  r.bits = 8;
  r.palette = {0x102030, 0x405060};
  r.frames = {{0, 1, 0, 0, 1, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0}};
  return r;
}

struct Broken {
  const char* name;
  std::function<Bytes()> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Broken.
void PrintTo(const Broken& p, std::ostream* os) { *os << p.name; }

Bytes FromRecipe(const std::function<void(AviRecipe&)>& change) {
  AviRecipe r = GoodRecipe();
  change(r);
  return BuildAvi(r);
}

// The offset at counts from the chunk header: 0 is the id, 4 the size, 8 the payload, or the type
// in a LIST. Patched("strf", 8, 12) thus sets the bitmap header's own size to 12. Enclosing sizes
// stay as built.
Bytes Patched(const std::string& chunk, std::size_t at, std::uint32_t value) {
  Bytes file = BuildAvi(GoodRecipe());
  const std::size_t where = FindChunk(file, chunk);
  // Without this check npos + at would wrap round to a small offset and damage some other field.
  if (where == std::string::npos) throw std::logic_error("no chunk " + chunk);
  PutU32(file, where + at, value);
  return file;
}

// Overwrites an id in place: at is 0 for a plain chunk, 8 for a LIST's type or the stream type
// that opens strh. A replacement longer than four characters would run over the next field.
Bytes Renamed(const std::string& chunk, const std::string& to, std::size_t at = 0) {
  Bytes file = BuildAvi(GoodRecipe());
  const std::size_t where = FindChunk(file, chunk);
  if (where == std::string::npos) throw std::logic_error("no chunk " + chunk);
  std::copy(to.begin(), to.end(), file.begin() + static_cast<long>(where + at));
  return file;
}

// The names become test names, so they must be unique and made of letters, digits and underscores.
// riff_size_past_the_end stores the full file length, 8 more than a matching size;
// only_the_riff_header keeps 12 bytes with a matching size of 4, so its length is not what gets it
// refused.
const Broken kBroken[] = {
    {"empty", [] { return Bytes{}; }},
    {"not_riff", [] { Bytes f = BuildAvi(GoodRecipe()); std::copy_n("RIFX", 4, f.begin()); return f; }},
    {"not_avi", [] { Bytes f = BuildAvi(GoodRecipe()); std::copy_n("WAVE", 4, f.begin() + 8); return f; }},
    {"only_the_riff_header", [] { Bytes f = BuildAvi(GoodRecipe()); f.resize(12); PutU32(f, 4, 4); return f; }},
    {"riff_size_past_the_end", [] { Bytes f = BuildAvi(GoodRecipe()); PutU32(f, 4, static_cast<std::uint32_t>(f.size())); return f; }},
    {"riff_size_huge", [] { Bytes f = BuildAvi(GoodRecipe()); PutU32(f, 4, 0xFFFFFFFFu); return f; }},
    {"riff_size_too_small_for_type", [] { Bytes f = BuildAvi(GoodRecipe()); PutU32(f, 4, 2); return f; }},
    {"hdrl_size_past_its_parent", [] { return Patched("hdrl", 4, 0x7FFFFFFF); }},
    {"strl_size_past_hdrl", [] { return Patched("strl", 4, 0x10000); }},
    {"list_without_type", [] { return Patched("strl", 4, 2); }},
    {"movi_size_past_the_end", [] { return Patched("movi", 4, 0xFFFFFF00u); }},
    {"frame_chunk_size_past_movi_no_index", [] {
       // Without an index the frame has to be found by walking movi, where a chunk size of 4096
       // reaches beyond the list.
       AviRecipe r = GoodRecipe();
       r.index = Index::kNone;
       Bytes f = BuildAvi(r);
       PutU32(f, FindChunk(f, "00dc") + 4, 0x1000);
       return f;
     }},
    {"no_hdrl", [] { return Renamed("hdrl", "hdrX", 8); }},
    {"no_movi", [] { return Renamed("movi", "movX", 8); }},
    {"no_avih", [] { return Renamed("avih", "avIH"); }},
    {"avih_too_short", [] { return Patched("avih", 4, 20); }},
    {"no_video_stream", [] { return Renamed("strh", "auds", 8); }},
    {"no_stream_at_all", [] { return Renamed("strl", "strX", 8); }},
    {"no_strh", [] { return Renamed("strh", "strH"); }},
    {"strh_too_short", [] { return Patched("strh", 4, 16); }},
    {"no_strf", [] { return Renamed("strf", "strF"); }},
    {"bitmap_header_too_small", [] { return Patched("strf", 8, 12); }},
    {"bitmap_header_larger_than_strf", [] { return Patched("strf", 8, 5000); }},
    {"zero_width", [] { return FromRecipe([](AviRecipe& r) { r.width = 0; }); }},
    {"zero_height", [] { return FromRecipe([](AviRecipe& r) { r.height = 0; }); }},
    {"negative_width", [] { return FromRecipe([](AviRecipe& r) { r.width = -2; }); }},
    {"width_past_the_limit", [] { return FromRecipe([](AviRecipe& r) { r.width = 1025; }); }},
    {"height_past_the_limit_top_down", [] { return FromRecipe([](AviRecipe& r) { r.height = -1025; }); }},
    {"height_int_min", [] { return FromRecipe([](AviRecipe& r) { r.height = INT_MIN; }); }},
    {"huge_both_sides", [] { return FromRecipe([](AviRecipe& r) { r.width = r.height = 0x7FFFFFFF; }); }},
    {"16_bits", [] { return FromRecipe([](AviRecipe& r) { r.bits = 16; }); }},
    {"4_bits", [] { return FromRecipe([](AviRecipe& r) { r.bits = 4; }); }},
    {"rle4", [] { return FromRecipe([](AviRecipe& r) { r.compression = 2; r.bits = 4; }); }},
    {"bitfields", [] { return FromRecipe([](AviRecipe& r) { r.compression = 3; r.bits = 32; }); }},
    {"jpeg", [] { return FromRecipe([](AviRecipe& r) { r.compression = 0x47504A4D; r.bits = 24; }); }},
    {"rle8_of_24_bits", [] { return FromRecipe([](AviRecipe& r) { r.compression = 1; r.bits = 24; }); }},
    {"rle8_top_down", [] { return FromRecipe([](AviRecipe& r) { r.compression = 1; r.height = -2; }); }},
    {"palette_too_large", [] { return FromRecipe([](AviRecipe& r) { r.colours_used = 257; }); }},
    {"avih_claims_too_many_frames", [] { return FromRecipe([](AviRecipe& r) { r.avih_frames = 100001; }); }},
    {"strh_claims_too_many_frames", [] { return FromRecipe([](AviRecipe& r) { r.strh_length = 0xFFFFFFFFu; }); }},
    {"no_frames", [] { return FromRecipe([](AviRecipe& r) { r.frames.clear(); }); }},
    {"no_frames_of_the_video_stream", [] {
       AviRecipe r = GoodRecipe();
       r.index = Index::kNone;
       Bytes f = BuildAvi(r);
       // Turns each 00dc into 07dc, a stream the headers do not describe. The search restarts from
       // the top and ends because a renamed chunk no longer matches.
       for (std::size_t at = FindChunk(f, "00dc"); at != std::string::npos; at = FindChunk(f, "00dc")) f[at + 1] = '7';
       return f;
     }},
    {"frame_shorter_than_the_picture", [] { return FromRecipe([](AviRecipe& r) { r.frames[1].resize(5); }); }},
    {"no_frame_rate", [] { return FromRecipe([](AviRecipe& r) { r.avih_usec = 0; r.rate = 0; }); }},
    {"no_frame_scale", [] { return FromRecipe([](AviRecipe& r) { r.avih_usec = 0; r.scale = 0; }); }},
    {"frame_rate_too_slow", [] { return FromRecipe([](AviRecipe& r) { r.avih_usec = 0; r.scale = 0xFFFFFFFFu; r.rate = 1; }); }},
    {"rle8_skip_out_of_the_picture", [] {
       // 0, 2 is the RLE8 move code: 9 to the right and 9 up leaves a 2 x 2 picture.
       return FromRecipe([](AviRecipe& r) { r.compression = 1; r.frames = {{0, 2, 9, 9}}; });
     }},
    {"rle8_cut_inside_a_code", [] {
       // A run of two pixels and an end of line, then 0, 3 announces three literal pixels with
       // only one byte left.
       return FromRecipe([](AviRecipe& r) { r.compression = 1; r.frames = {{2, 1, 0, 0, 0, 3, 1}}; });
     }},
};

class BrokenFiles : public testing::TestWithParam<Broken> {};

TEST_P(BrokenFiles, AreRefused) {
  // Built outside the try, so an exception from the builder fails the test and cannot pass for a
  // refusal.
  const Bytes file = GetParam().make();
  // Written out instead of EXPECT_THROW so that the message can be checked too; an exception of
  // another type escapes and fails the test.
  try {
    media::ReadClip(file);
    ADD_FAILURE() << "read without error";
  } catch (const media::ClipError& e) {
    EXPECT_NE(std::string(e.what()), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFiles, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// If GoodRecipe itself were unreadable, the refusals above would prove nothing about the damage.
TEST(BrokenFiles, TheUndamagedFileReads) {
  const media::Clip clip = media::ReadClip(BuildAvi(GoodRecipe()));
  EXPECT_EQ(clip.frames.size(), 2u);
  EXPECT_EQ(clip.frames[1][2], Argb(0x405060));  // bottom-up: the first stored row is the lower one
}

TEST(Limits, AreKeptBeforeDecoding) {
  const Bytes file = media::WriteRle8Clip(SmallClip());  // 6 x 4, 4 frames
  struct Case {
    const char* what;
    media::ClipLimits limits;
    int frames_to_decode;
    bool fits;
  };
  // ClipLimits is filled by position: largest side, frame count, decoded bytes and, as the fifth
  // value, the copies kept of each frame. One frame is 6 * 4 * 4 = 96 bytes and the scratch
  // picture 24, so four frames need 408 and 407 is refused; two frames need 216; two copies of
  // four frames need 792.
  const Case cases[] = {
      {"defaults", {}, INT_MAX, true},
      {"side exactly the width", {6, 100, 64u << 20, 64u << 20}, INT_MAX, true},
      {"side below the width", {5, 100, 64u << 20, 64u << 20}, INT_MAX, false},
      {"frames exactly the count", {1024, 4, 64u << 20, 64u << 20}, INT_MAX, true},
      {"fewer frames allowed than the clip holds", {1024, 3, 64u << 20, 64u << 20}, INT_MAX, false},
      // Four frames of 6 × 4 pixels, 4 bytes each, and the reader's RLE8 scratch picture of a byte a pixel.
      {"decoded bytes exactly four frames", {1024, 100, 4 * 6 * 4 * 4 + 6 * 4, 64u << 20}, INT_MAX, true},
      {"decoded bytes short of four frames", {1024, 100, 4 * 6 * 4 * 4 + 6 * 4 - 1, 64u << 20}, INT_MAX, false},
      {"decoded bytes enough for the frames asked for", {1024, 100, 2 * 6 * 4 * 4 + 6 * 4, 64u << 20}, 2, true},
      {"two copies kept, exactly", {1024, 100, 2 * 4 * 6 * 4 * 4 + 6 * 4, 64u << 20, 2}, INT_MAX, true},
      {"two copies kept, one byte short", {1024, 100, 2 * 4 * 6 * 4 * 4 + 6 * 4 - 1, 64u << 20, 2}, INT_MAX, false},
  };
  for (const Case& c : cases) {
    if (c.fits) {
      const media::Clip clip = media::ReadClip(file, c.frames_to_decode, c.limits);
      ExpectConsistent(clip, c.limits);
      EXPECT_EQ(clip.frames.size(), c.frames_to_decode == INT_MAX ? 4u : static_cast<std::size_t>(c.frames_to_decode))
          << c.what;
    } else {
      EXPECT_THROW(media::ReadClip(file, c.frames_to_decode, c.limits), media::ClipError) << c.what;
    }
  }
}

// With the limits lifted, a picture of absurd size is still refused by its frames, before their pixels exist.
TEST(Limits, HugePictureWithoutLimitsIsRefusedByItsShortFrames) {
  // With a 64-bit size_t one such picture takes just under 2^64 bytes as 32-bit pixels, so the
  // total for both frames does not fit. The stored frames stay at 8 bytes each.
  media::ClipLimits none{INT_MAX, INT_MAX, SIZE_MAX, SIZE_MAX};
  for (int bits : {8, 24, 32}) {
    AviRecipe r = GoodRecipe();
    r.bits = bits;
    r.width = r.height = 0x7FFFFFFF;
    EXPECT_THROW(media::ReadClip(BuildAvi(r), INT_MAX, none), media::ClipError) << bits << " bits";
  }
}

// Every header byte set to a few telling values: the reader refuses the file or gives a whole clip.
TEST(Damaged, EveryHeaderByteChanged) {
  const Bytes file = media::WriteRle8Clip(SmallClip());
  const std::size_t headers_end = std::min<std::size_t>(FindChunk(file, "movi") + 64, file.size());
  const std::uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
  for (std::size_t at = 0; at < headers_end; ++at) {
    for (std::uint8_t v : values) {
      // A fresh copy for each value keeps the damage to one byte.
      Bytes damaged = file;
      damaged[at] = v;
      try {
        ExpectConsistent(media::ReadClip(damaged));
      } catch (const media::ClipError&) {
      }
    }
  }
  // and the whole index rotted: still read by walking movi
  Bytes damaged = file;
  const std::size_t idx1 = FindChunk(file, "idx1");
  // Starts after the 8-byte chunk header, so idx1 keeps its id and size and only its entries turn
  // to nonsense, the same on each run.
  for (std::size_t at = idx1 + 8; at < damaged.size(); ++at) damaged[at] = static_cast<std::uint8_t>(at * 37);
  EXPECT_EQ(media::ReadClip(damaged).frames, media::ReadClip(file).frames);
}

}  // namespace
}  // namespace media_test
