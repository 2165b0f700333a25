// tests/media/writer_test.cpp: RLE8 clips written and read back, their headers and index, and refused clips.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "avi.h"
#include "avi_builder.h"
#include "rle8.h"

namespace media_test {
namespace {

// Base for the other clips: every pixel of every frame has the same index, and the size, duration
// and palette are ones the writer accepts.
media::Rle8Clip Blank(int w, int h, int frames, std::uint8_t index = 0) {
  media::Rle8Clip clip;
  clip.width = w;
  clip.height = h;
  clip.micro_sec_per_frame = 66666;
  // The lowest byte of colour i is 7 * i modulo 256, which differs for all 256 indices because 7
  // is odd, so a wrong index always shows as a wrong colour. The product is unsigned and may wrap
  // past 32 bits without harm, since only the low 24 bits are kept.
  for (int i = 0; i < 256; ++i) clip.palette[i] = static_cast<std::uint32_t>(i * 0x01030507u) & 0xFFFFFF;
  clip.frames.assign(frames, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, index));
  return clip;
}

// A 10 x 10 square moving over a 40 x 40 field, as the piece's clip does.
media::Rle8Clip MovingSquare() {
  media::Rle8Clip clip = Blank(40, 40, 17, 3);
  // The square moves two columns per frame and each of its rows has one index, 200 + y. Between
  // neighbouring frames only the pixels it leaves and those it enters change, which is what makes
  // delta frames short.
  for (int f = 0; f < 17; ++f)
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) clip.frames[f][(y + 15) * 40 + x + f * 2] = static_cast<std::uint8_t>(200 + y);
  return clip;
}

// Neighbouring pixels and successive frames are unrelated, so neither runs nor skips help much.
// The fixed seed gives the same clip on every call.
media::Rle8Clip Noise(int w, int h, int frames, unsigned seed) {
  std::mt19937 random(seed);
  media::Rle8Clip clip = Blank(w, h, frames);
  for (auto& f : clip.frames)
    for (auto& p : f) p = static_cast<std::uint8_t>(random());
  return clip;
}

// A tall clip in which one pixel changes in each frame, far from the last change: skips longer than 255 lines.
media::Rle8Clip TallWithSparseChanges() {
  media::Rle8Clip clip = Blank(3, 700, 6, 1);
  for (int f = 1; f < 6; ++f) {
    // The copy must come first: it keeps all earlier changes, so that exactly one pixel differs
    // from the frame before.
    clip.frames[f] = clip.frames[f - 1];
    clip.frames[f][static_cast<std::size_t>((f * 331) % 700) * 3 + f % 3] = static_cast<std::uint8_t>(f + 10);
  }
  return clip;
}

struct Sample {
  const char* name;
  // A function rather than a clip, so that each test builds its own; it holds lambdas and plain
  // functions alike.
  std::function<media::Rle8Clip()> make;
};

void PrintTo(const Sample& p, std::ostream* os) { *os << p.name; }

// A run's count is one byte, so a row of 1000 equal pixels needs at least four runs (255 + 255 +
// 255 + 235), and the 300-pixel noise rows cannot fit in one absolute group either.
const Sample kSamples[] = {
    {"one_pixel", [] { return Blank(1, 1, 1, 77); }},
    {"moving_square", MovingSquare},
    {"noise_odd_size", [] { return Noise(7, 5, 4, 1); }},
    {"noise_wide_rows", [] { return Noise(300, 3, 3, 2); }},
    {"long_runs", [] { return Blank(1000, 2, 2, 9); }},
    {"identical_frames", [] { return Blank(16, 16, 5, 4); }},
    {"tall_sparse_changes", TallWithSparseChanges},
};

// The picture the reader should return for frame f: each index looked up in the clip's palette and
// put in the form ReadClip gives.
std::vector<std::uint32_t> Rgb(const media::Rle8Clip& clip, std::size_t f) {
  std::vector<std::uint32_t> out;
  for (std::uint8_t i : clip.frames[f]) out.push_back(Argb(clip.palette[i]));
  return out;
}

class RoundTrip : public testing::TestWithParam<Sample> {};

TEST_P(RoundTrip, ReaderGivesBackEveryFrame) {
  const media::Rle8Clip clip = GetParam().make();
  const Bytes file = media::WriteRle8Clip(clip);
  const media::Clip back = media::ReadClip(file);
  EXPECT_EQ(back.width, clip.width);
  EXPECT_EQ(back.height, clip.height);
  EXPECT_EQ(back.micro_sec_per_frame, clip.micro_sec_per_frame);
  // Stops here on a mismatch, because the loop indexes both lists with the same f.
  ASSERT_EQ(back.frames.size(), clip.frames.size());
  for (std::size_t f = 0; f < clip.frames.size(); ++f) EXPECT_EQ(back.frames[f], Rgb(clip, f)) << "frame " << f;
}

// Each frame is the smaller of its key and delta coding; a delta frame is flagged so in idx1, a key frame is not.
TEST_P(RoundTrip, IndexNamesEveryFrameWithItsCoding) {
  const media::Rle8Clip clip = GetParam().make();
  const Bytes file = media::WriteRle8Clip(clip);
  const std::size_t movi = FindChunk(file, "movi"), idx1 = FindChunk(file, "idx1");
  ASSERT_NE(movi, std::string::npos);
  ASSERT_NE(idx1, std::string::npos);
  // An index entry is 16 bytes: chunk id, flags, offset, size. The count is asserted because the
  // loop reads one entry per frame.
  ASSERT_EQ(GetU32(file, idx1 + 4), 16 * clip.frames.size());
  for (std::size_t f = 0; f < clip.frames.size(); ++f) {
    const std::size_t e = idx1 + 8 + 16 * f;
    EXPECT_EQ(GetU32(file, e), GetU32(Bytes{'0', '0', 'd', 'c'}, 0));
    // The size in the chunk's own header must match the one in the index, which also shows that
    // the offset leads to the start of a chunk.
    const std::size_t chunk = movi + 8 + GetU32(file, e + 8);
    const std::uint32_t size = GetU32(file, e + 12);
    ASSERT_EQ(GetU32(file, chunk + 4), size) << "frame " << f;
    const bool key = GetU32(file, e + 4) & 0x10;
    const std::size_t key_size = media::EncodeRle8Key(clip.frames[f], clip.width, clip.height).size();
    // The first frame has no predecessor to build on, so it must be a key frame.
    if (f == 0) {
      EXPECT_TRUE(key);
    }
    // Together the two branches settle ties: a delta is stored only when strictly smaller, and
    // equal sizes give a key frame.
    if (key) {
      EXPECT_LE(key_size, size) << "frame " << f;
      if (f > 0) {
        EXPECT_LE(key_size,
                  media::EncodeRle8Delta(clip.frames[f - 1], clip.frames[f], clip.width, clip.height).size());
      }
    } else {
      EXPECT_LT(size, key_size) << "frame " << f;
    }
  }
}

TEST_P(RoundTrip, SameClipSameBytes) {
  const media::Rle8Clip clip = GetParam().make();
  // The copy has its own frame buffers, so output that depended on addresses or on state left by
  // the first call would differ.
  const media::Rle8Clip copy = clip;
  EXPECT_EQ(media::WriteRle8Clip(clip), media::WriteRle8Clip(copy));
}

INSTANTIATE_TEST_SUITE_P(Clips, RoundTrip, testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

// On the piece's kind of clip delta frames pay: most frames are deltas and the frames take far less room than
// key frames alone would.
TEST(Writer, MovingSquareUsesDeltaFrames) {
  const media::Rle8Clip clip = MovingSquare();
  const Bytes file = media::WriteRle8Clip(clip);
  const std::size_t idx1 = FindChunk(file, "idx1");
  int deltas = 0;
  std::size_t stored = 0, keys_only = 0;
  for (std::size_t f = 0; f < clip.frames.size(); ++f) {
    deltas += (GetU32(file, idx1 + 8 + 16 * f + 4) & 0x10) == 0;
    stored += GetU32(file, idx1 + 8 + 16 * f + 12);
    keys_only += media::EncodeRle8Key(clip.frames[f], clip.width, clip.height).size();
  }
  // At most 16 of the 17 frames can be deltas, as the first has to be a key frame; the bound
  // leaves room for two more keys.
  EXPECT_GE(deltas, 14);
  // Whole-number form of stored < 80 % of keys_only.
  EXPECT_LT(stored * 5, keys_only * 4);
}

TEST(Writer, HeadersDescribeAnRle8StreamWithItsPalette) {
  media::Rle8Clip clip = Blank(5, 3, 2);
  // 50000 microseconds is 1/20 s, which the stream header must give as scale 1 and rate 20.
  clip.micro_sec_per_frame = 50000;
  // The first and last entries get three different bytes each, so swapped channels or a palette
  // cut short would show.
  clip.palette[0] = 0x112233;
  clip.palette[255] = 0xAABBCC;
  const Bytes file = media::WriteRle8Clip(clip);
  // The RIFF size leaves out the 8 bytes of its own id and size field.
  EXPECT_EQ(GetU32(file, 4), file.size() - 8);
  const std::size_t avih = FindChunk(file, "avih"), strh = FindChunk(file, "strh"), strf = FindChunk(file, "strf");
  ASSERT_NE(avih, std::string::npos);
  ASSERT_NE(strh, std::string::npos);
  ASSERT_NE(strf, std::string::npos);
  EXPECT_EQ(GetU32(file, avih + 8), 50000u);
  EXPECT_TRUE(GetU32(file, avih + 8 + 12) & 0x10);  // has an index
  EXPECT_EQ(GetU32(file, avih + 8 + 16), 2u);       // frames
  EXPECT_EQ(std::string(file.begin() + static_cast<long>(strh) + 8, file.begin() + static_cast<long>(strh) + 16), "vidsmrle");
  EXPECT_EQ(GetU32(file, strh + 8 + 20), 1u);       // scale / rate = 1 / 20 s
  EXPECT_EQ(GetU32(file, strh + 8 + 24), 20u);
  EXPECT_EQ(GetU32(file, strh + 8 + 32), 2u);       // length
  // A 40-byte bitmap header followed by 256 palette entries of 4 bytes.
  EXPECT_EQ(GetU32(file, strf + 4), 40u + 1024u);
  EXPECT_EQ(GetU32(file, strf + 8 + 4), 5u);
  EXPECT_EQ(GetU32(file, strf + 8 + 8), 3u);        // bottom-up
  EXPECT_EQ(GetU32(file, strf + 8 + 12), 0x00080001u);  // 1 plane, 8 bits
  EXPECT_EQ(GetU32(file, strf + 8 + 16), 1u);       // BI_RLE8
  EXPECT_EQ(GetU32(file, strf + 8 + 32), 256u);
  EXPECT_EQ(GetU32(file, strf + 8 + 40), 0x112233u);  // B, G, R, 0
  EXPECT_EQ(GetU32(file, strf + 8 + 40 + 4 * 255), 0xAABBCCu);
}

TEST(Writer, RefusesClipsItCannotWrite) {
  // Each case changes one member of a clip that is otherwise writable. Frames hold 4 * 4 = 16
  // indices, so the short one has 15 and the long one 17.
  const std::pair<const char*, std::function<void(media::Rle8Clip&)>> cases[] = {
      {"no frames", [](media::Rle8Clip& c) { c.frames.clear(); }},
      {"zero width", [](media::Rle8Clip& c) { c.width = 0; }},
      {"negative height", [](media::Rle8Clip& c) { c.height = -4; }},
      {"width too large", [](media::Rle8Clip& c) { c.width = 40000; }},
      {"frame too short", [](media::Rle8Clip& c) { c.frames[1].pop_back(); }},
      {"frame too long", [](media::Rle8Clip& c) { c.frames[0].push_back(0); }},
      {"no frame duration", [](media::Rle8Clip& c) { c.micro_sec_per_frame = 0; }},
  };
  for (const auto& [what, change] : cases) {
    // Built anew for each case, so that no change carries over into the next.
    media::Rle8Clip clip = Blank(4, 4, 2);
    change(clip);
    EXPECT_THROW(media::WriteRle8Clip(clip), media::ClipError) << what;
  }
}

}  // namespace
}  // namespace media_test
