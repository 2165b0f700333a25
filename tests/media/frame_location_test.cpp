// tests/media/frame_location_test.cpp: frames found through idx1 or by walking movi, stream numbers, frame timing.
#include <gtest/gtest.h>

#include <functional>

#include "avi.h"
#include "avi_builder.h"

namespace media_test {
namespace {

// Three 1 x 1 frames of 32 bits: colours 0x000001, 0x000002, 0x000003.
AviRecipe ThreeFrames() {
  AviRecipe r;
  r.width = 1;
  r.height = 1;
  r.bits = 32;
  // The bytes are blue, green, red and an unused one, so the frame's number ends up as its colour.
  for (std::uint8_t i = 1; i <= 3; ++i) r.frames.push_back({i, 0, 0, 0});
  return r;
}

// Reduces each frame to its first pixel without alpha, so a frame order reads as a list such as 1,
// 2, 3. at() throws on an empty frame instead of reading past its end.
std::vector<std::uint32_t> Colours(const media::Clip& clip) {
  std::vector<std::uint32_t> colours;
  for (const auto& f : clip.frames) colours.push_back(f.at(0) & 0xFFFFFF);
  return colours;
}

const std::vector<std::uint32_t> kInOrder = {1, 2, 3};

struct Layout {
  const char* name;
  std::function<void(AviRecipe&)> change;
};

void PrintTo(const Layout& p, std::ostream* os) { *os << p.name; }

// These changes move, wrap or relabel the frames but keep their colours, so one expected list
// serves the whole table. odd_sized_frames makes 5-byte chunks, after which RIFF puts a pad byte
// that the walk must step over; the extra byte is no part of the 1 x 1 picture.
const Layout kLayouts[] = {
    {"index_relative_to_movi", [](AviRecipe&) {}},
    {"index_absolute", [](AviRecipe& r) { r.index = Index::kAbsolute; }},
    {"no_index", [](AviRecipe& r) { r.index = Index::kNone; }},
    {"rec_lists_and_junk_no_index", [](AviRecipe& r) { r.rec_lists = r.junk = true; r.index = Index::kNone; }},
    {"rec_lists_and_junk_indexed", [](AviRecipe& r) { r.rec_lists = r.junk = true; }},
    {"audio_stream_first", [](AviRecipe& r) { r.audio_first = r.audio_chunks = true; }},
    {"audio_stream_first_no_index", [](AviRecipe& r) { r.audio_first = r.audio_chunks = true; r.index = Index::kNone; }},
    {"audio_chunks_after_video", [](AviRecipe& r) { r.audio_chunks = true; }},
    {"palette_changes", [](AviRecipe& r) { r.palette_changes = true; }},
    {"palette_changes_no_index", [](AviRecipe& r) { r.palette_changes = true; r.index = Index::kNone; }},
    {"db_chunks", [](AviRecipe& r) { r.frame_kind = "db"; }},
    {"handler_zero", [](AviRecipe& r) { r.handler = std::string(4, '\0'); }},
    {"handler_rle", [](AviRecipe& r) { r.handler = "RLE "; }},
    {"handler_mrle", [](AviRecipe& r) { r.handler = "mrle"; }},
    {"odd_sized_frames", [](AviRecipe& r) { for (auto& f : r.frames) f.push_back(0xEE); }},
};

class FrameLayouts : public testing::TestWithParam<Layout> {};

TEST_P(FrameLayouts, FindsEveryFrameInOrder) {
  AviRecipe r = ThreeFrames();
  GetParam().change(r);
  EXPECT_EQ(Colours(media::ReadClip(BuildAvi(r))), kInOrder);
}

INSTANTIATE_TEST_SUITE_P(Files, FrameLayouts, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// A sound index decides the order of the frames: here it lists them backwards.
TEST(Index, SoundIndexIsFollowed) {
  for (Index kind : {Index::kRelative, Index::kAbsolute}) {
    AviRecipe r = ThreeFrames();
    r.index = kind;
    Bytes file = BuildAvi(r);
    const std::size_t idx1 = FindChunk(file, "idx1");
    // Stops here if there is no index, since the swap below would otherwise write at a wrong
    // place.
    ASSERT_NE(idx1, std::string::npos);
    // An entry has 16 bytes: id, flags, offset at 8, size at 12. After the 8-byte chunk header,
    // the offsets of entries 0 and 2 lie at idx1 + 16 and idx1 + 48. The frames are equally long,
    // so the sizes still match after the swap.
    for (std::size_t k = 0; k < 4; ++k)  // swap the offsets of entries 0 and 2
      std::swap(file[idx1 + 8 + 8 + k], file[idx1 + 8 + 32 + 8 + k]);
    EXPECT_EQ(Colours(media::ReadClip(file)), (std::vector<std::uint32_t>{3, 2, 1}));
  }
}

// An index that does not match the file is not used: the frames come from walking movi.
TEST(Index, UnsoundIndexFallsBackToMovi) {
  struct Damage {
    const char* what;
    std::size_t entry_field;  // byte offset inside the second entry
    std::uint32_t value;
  };
  // Frame chunks hold 4 bytes here, so a size of 5 disagrees with the chunk header. The offsets
  // replace ones that count from movi.
  const Damage damages[] = {
      {"offset past movi", 8, 0x00FFFFFF},
      {"offset into the middle of a chunk", 8, 6},
      {"offset before movi", 8, 0xFFFFFFF0u},
      {"size not the chunk's", 12, 5},
      {"huge size", 12, 0xFFFFFFFFu},
  };
  for (const Damage& d : damages) {
    for (bool rec : {false, true}) {
      AviRecipe r = ThreeFrames();
      r.rec_lists = rec;
      Bytes file = BuildAvi(r);
      const std::size_t idx1 = FindChunk(file, "idx1");
      // Skips the chunk header and the first entry: the second entry's offset is at idx1 + 32 and
      // its size at idx1 + 36. The other entries stay sound, and still no frame may be lost or
      // moved.
      PutU32(file, idx1 + 8 + 16 + d.entry_field, d.value);
      EXPECT_EQ(Colours(media::ReadClip(file)), kInOrder) << d.what << (rec ? " with rec lists" : "");
    }
  }
}

TEST(Index, IndexWithoutVideoEntriesOrCutShortFallsBackToMovi) {
  {
    AviRecipe r = ThreeFrames();
    Bytes file = BuildAvi(r);
    const std::size_t idx1 = FindChunk(file, "idx1");
    // Changes the third letter of each entry's id in the index only; the chunks in movi keep 00dc,
    // so the walk can still find them.
    for (int e = 0; e < 3; ++e) file[idx1 + 8 + 16 * e + 2] = 'w';  // 00wc: not a video chunk id
    EXPECT_EQ(Colours(media::ReadClip(file)), kInOrder);
  }
  {
    AviRecipe r = ThreeFrames();
    r.index = Index::kNone;
    Bytes file = BuildAvi(r);
    // An idx1 whose size is not a whole number of entries, and whose one entry points at nothing.
    const Bytes idx1 = {'i', 'd', 'x', '1', 18, 0, 0, 0, '0', '0', 'd', 'c', 0x10, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 7, 7};
    file.insert(file.end(), idx1.begin(), idx1.end());
    // The RIFF size must grow with the appended chunk, or idx1 would lie outside the RIFF data. It
    // leaves out the first 8 bytes of the file.
    PutU32(file, 4, static_cast<std::uint32_t>(file.size() - 8));
    EXPECT_EQ(Colours(media::ReadClip(file)), kInOrder);
  }
}

TEST(Timing, FrameDurationFromMainHeaderOrStreamRate) {
  struct Case {
    std::uint32_t avih_usec, scale, rate, expected;
  };
  // A zero in the main header hands over to the stream: scale * 1000000 / rate. 1001 / 30000 gives
  // 33366.67, rounded to 33367, and 2 / 3 gives 666667. In the first case the stream alone would
  // give 100000.
  const Case cases[] = {
      {40000, 1, 10, 40000},   // the main header wins
      {0, 1, 25, 40000},
      {0, 1001, 30000, 33367}, // rounded to the nearest microsecond
      {0, 2, 3, 666667},
      {0, 100, 1, 100000000},
  };
  for (const Case& c : cases) {
    AviRecipe r = ThreeFrames();
    r.avih_usec = c.avih_usec;
    r.scale = c.scale;
    r.rate = c.rate;
    EXPECT_EQ(media::ReadClip(BuildAvi(r)).micro_sec_per_frame, c.expected)
        << c.avih_usec << " " << c.scale << "/" << c.rate;
  }
}

// The limit may exceed the number of frames, in which case the whole clip is read.
TEST(Decoding, MaxFramesToDecodeTakesTheFirstFrames) {
  const Bytes file = BuildAvi(ThreeFrames());
  EXPECT_EQ(Colours(media::ReadClip(file, 2)), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(Colours(media::ReadClip(file, 3)), kInOrder);
  EXPECT_EQ(Colours(media::ReadClip(file, 1000)), kInOrder);
  // A limit of 0 is no error: the headers are still read, so the size is known though there are no
  // frames.
  const media::Clip none = media::ReadClip(file, 0);
  EXPECT_TRUE(none.frames.empty());
  EXPECT_EQ(none.width, 1);
}

}  // namespace
}  // namespace media_test
