// tests/media/hostile_clips_test.cpp: clips made to cost time or memory are refused or read at a bounded cost,
// checked by what the reader counts: the frames it finds, the frame bytes it decodes, the bytes it budgets.
#include <gtest/gtest.h>

#include <string>

#include "avi.h"
#include "hostile_inputs.h"

namespace {

using hostile::Bytes;

struct HostileClip {
  const char* name;
  Bytes (*make)();
  media::ClipLimits limits;
  bool refused;
  std::size_t frames;  // when read
};

const HostileClip kClips[] = {
    // One chunk listed 17 times: the index is not used; walking movi finds the one frame.
    {"chunk_indexed_17_times", [] { return hostile::RepeatedChunkClip(64 << 10, 17); }, {}, false, 1},
    // Two chunks, one listed between two listings of the other.
    {"chunks_indexed_aba",
     [] { return hostile::RawRle8Clip(40, 40, 100000, {hostile::IdleRle8(100), hostile::IdleRle8(50)}, {0, 1, 0}); },
     {}, false, 2},
    // 17 empty frames of 1024 × 960 in a few kilobytes: 67 MB decoded and the scratch picture, over 64 MiB.
    {"huge_empty_frames", [] { return hostile::EmptyFramesClip(1024, 960, 17); }, {}, true, 0},
    // 16 of them fit the reader's budget alone, but not when the caller keeps two copies of them.
    {"huge_empty_frames_one_copy", [] { return hostile::EmptyFramesClip(1024, 960, 16); }, {}, false, 16},
    {"huge_empty_frames_two_copies", [] { return hostile::EmptyFramesClip(1024, 960, 16); },
     {.frame_copies = 2}, true, 0},
    {"a_frame_every_microsecond", [] { return hostile::FastClip(1, 17); }, {}, false, 17},
};

void PrintTo(const HostileClip& c, std::ostream* os) { *os << c.name; }

class HostileClips : public testing::TestWithParam<HostileClip> {};

TEST_P(HostileClips, AreRefusedOrReadAtABoundedCost) {
  const HostileClip& c = GetParam();
  const Bytes file = c.make();
  if (c.refused) {
    EXPECT_THROW(media::ReadClip(file, INT_MAX, c.limits), media::ClipError);
    return;
  }
  const media::Clip clip = media::ReadClip(file, INT_MAX, c.limits);
  EXPECT_EQ(clip.frames.size(), c.frames);
  // No byte of the file is decoded twice, whatever the index says.
  EXPECT_LE(clip.frame_bytes_read, file.size());
  EXPECT_LE(clip.budgeted_bytes, c.limits.max_decoded_bytes);
  const std::size_t frame_bytes = static_cast<std::size_t>(clip.width) * clip.height * 4;
  EXPECT_GE(clip.budgeted_bytes, clip.frames.size() * frame_bytes * static_cast<std::size_t>(c.limits.frame_copies));
}

INSTANTIATE_TEST_SUITE_P(Table, HostileClips, testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

// An index whose entries are all distinct is used as it stands, in its own order.
TEST(HostileClips, AnIndexOfDistinctChunksIsUsedInItsOrder) {
  const Bytes file =
      hostile::RawRle8Clip(40, 40, 100000, {hostile::IdleRle8(100), hostile::IdleRle8(50), hostile::IdleRle8(10)},
                           {2, 0, 1});
  const media::Clip clip = media::ReadClip(file);
  EXPECT_EQ(clip.frames.size(), 3u);
  EXPECT_EQ(clip.frame_bytes_read, hostile::IdleRle8(100).size() + hostile::IdleRle8(50).size() +
                                       hostile::IdleRle8(10).size());
}

}  // namespace
