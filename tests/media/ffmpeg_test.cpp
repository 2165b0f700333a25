// tests/media/ffmpeg_test.cpp: ffmpeg as an independent decoder of our clips, and as a maker of clips we read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "avi.h"
#include "avi_builder.h"
#include "scratch_dir.h"

namespace media_test {
namespace {

namespace fs = std::filesystem;

// Checks the AVI writer and reader against the ffmpeg command in both directions. In one,
// generated palette clips are written with WriteRle8Clip, decoded by ffmpeg and by ReadClipFile,
// and each result is compared with the colours the palette gives. In the other, ffmpeg makes an
// AVI from raw RGB frames, and the reader's frames must equal ffmpeg's own decoding of it. Files
// pass between the two through a scratch directory, and the shared fixture fails a test early when
// ffmpeg cannot be run.
bool HaveFfmpeg() { return std::system("ffmpeg -hide_banner -version >/dev/null 2>&1") == 0; }

// Runs a shell command and returns what it wrote to stdout; fails the test when it exits with an error.
Bytes RunCommand(const std::string& command) {
  Bytes out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  std::uint8_t buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.insert(out.end(), buffer, buffer + n);
  // pclose waits for the command and returns its status, so the output has to be drained first. A
  // bad status is a non-fatal failure, and the bytes read so far are still returned.
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << command;
  return out;
}

// The temporary stream is closed when the statement ends, so ffmpeg, started later, sees the whole
// file.
void Save(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ffmpeg's decoding of a clip: every frame as 0xAARRGGBB pixels, top-down.
std::vector<std::vector<std::uint32_t>> FfmpegFrames(const fs::path& clip, int width, int height) {
  // The single quotes keep the shell from splitting the path, which must not contain a single
  // quote itself. Passthrough stops ffmpeg from repeating or dropping frames to keep a steady
  // rate, which would upset the frame counts.
  const Bytes raw = RunCommand("ffmpeg -v error -nostdin -i '" + clip.string() +
                        "' -fps_mode passthrough -f rawvideo -pix_fmt bgra -");
  const std::size_t frame_bytes = static_cast<std::size_t>(width) * height * 4;
  std::vector<std::vector<std::uint32_t>> frames;
  // A remainder means the size passed in is not the size decoded; the loop then leaves the
  // incomplete tail out.
  EXPECT_EQ(raw.size() % frame_bytes, 0u);
  for (std::size_t at = 0; at + frame_bytes <= raw.size(); at += frame_bytes) {
    std::vector<std::uint32_t> frame;
    // The bytes come as blue, green, red, alpha, so the fourth goes to the top: 1, 2, 3, 255
    // becomes 0xFF030201.
    for (std::size_t i = at; i < at + frame_bytes; i += 4)
      frame.push_back(static_cast<std::uint32_t>(raw[i + 3]) << 24 | static_cast<std::uint32_t>(raw[i + 2]) << 16 |
                      static_cast<std::uint32_t>(raw[i + 1]) << 8 | raw[i]);
    frames.push_back(std::move(frame));
  }
  return frames;
}

class WithFfmpeg : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running. A missing ffmpeg counts as a
    // failure, not as a skipped test.
    ASSERT_TRUE(HaveFfmpeg()) << "ffmpeg is not installed (scripts/install-deps installs it)";
  }
  pellarin::test_support::ScratchDir scratch_{"ffmpeg"};
  const fs::path dir_ = scratch_.path();
};

// Gives a random palette and frames filled with index 0, for Sprite and Noisy to draw on. The seed
// comes from the size, so a sample has the same palette on each run.
media::Rle8Clip Palettized(int w, int h, int frames) {
  media::Rle8Clip clip;
  clip.width = w;
  clip.height = h;
  clip.micro_sec_per_frame = 80000;
  std::mt19937 random(w * 1000 + h);
  for (auto& c : clip.palette) c = random() & 0xFFFFFF;
  clip.frames.assign(frames, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, 0));
  return clip;
}

// The piece's kind of clip: a figure moving over a plain background, mostly delta frames.
media::Rle8Clip Sprite(int w, int h, int frames) {
  media::Rle8Clip clip = Palettized(w, h, frames);
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The centre moves 3 pixels right per frame and wraps at the width; the radius is a
        // quarter of the width. At w = 40 the limit is 1600 / 16 = 100, a radius of 10, and frame
        // 14 has its centre at 42 % 40 = 2.
        const int dx = x - (f * 3) % w, dy = y - h / 2;
        // Gives indexes 1 to 7, so the figure never uses the background's 0.
        if (dx * dx + dy * dy < (w * w) / 16) clip.frames[f][static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(1 + (x + y) % 7);
      }
  return clip;
}

// The first frame is random, and each later one redraws a pixel with probability change_rate. A
// rate of 0 repeats the first frame exactly; at 1 a redrawn pixel can still get its old value by
// chance.
media::Rle8Clip Noisy(int w, int h, int frames, double change_rate) {
  media::Rle8Clip clip = Palettized(w, h, frames);
  std::mt19937 random(99);
  std::bernoulli_distribution change(change_rate);
  for (auto& p : clip.frames[0]) p = static_cast<std::uint8_t>(random());
  for (int f = 1; f < frames; ++f) {
    clip.frames[f] = clip.frames[f - 1];
    for (auto& p : clip.frames[f])
      if (change(random)) p = static_cast<std::uint8_t>(random());
  }
  return clip;
}

struct WriterSample {
  const char* name;
  std::function<media::Rle8Clip()> make;
};

void PrintTo(const WriterSample& p, std::ostream* os) { *os << p.name; }

// The 700-pixel sides exceed 255, the most that one RLE8 count or move byte can hold, so long runs
// and skips need several codes. The other samples cover odd sizes, a single pixel and frames
// without changes.
const WriterSample kWriterSamples[] = {
    {"sprite_40x40", [] { return Sprite(40, 40, 17); }},
    {"sprite_odd_size", [] { return Sprite(37, 23, 9); }},
    {"noise_full_changes", [] { return Noisy(9, 7, 4, 1.0); }},
    {"noise_sparse_changes", [] { return Noisy(64, 48, 6, 0.02); }},
    {"wide_rows", [] { return Noisy(700, 3, 4, 0.05); }},
    {"tall_columns", [] { return Noisy(3, 700, 4, 0.003); }},
    {"one_pixel", [] { return Noisy(1, 1, 3, 1.0); }},
    {"unchanged_frames", [] { return Noisy(16, 16, 4, 0.0); }},
};

// WithFfmpeg already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WriterAgainstFfmpeg : public WithFfmpeg, public testing::WithParamInterface<WriterSample> {};

TEST_P(WriterAgainstFfmpeg, FfmpegDecodesTheSamePixelsAsTheReader) {
  const media::Rle8Clip clip = GetParam().make();
  const fs::path path = dir_ / (std::string(GetParam().name) + ".avi");
  Save(path, media::WriteRle8Clip(clip));
  const media::Clip ours = media::ReadClipFile(path.string());
  const auto theirs = FfmpegFrames(path, clip.width, clip.height);
  ASSERT_EQ(theirs.size(), clip.frames.size());
  ASSERT_EQ(ours.frames.size(), clip.frames.size());
  for (std::size_t f = 0; f < clip.frames.size(); ++f) {
    std::vector<std::uint32_t> expected;
    for (std::uint8_t i : clip.frames[f]) expected.push_back(Argb(clip.palette[i]));
    // Both decoders are compared with the source clip and not with each other, so a failure shows
    // which one departs from it.
    EXPECT_EQ(theirs[f], expected) << "ffmpeg, frame " << f;
    EXPECT_EQ(ours.frames[f], expected) << "reader, frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Clips, WriterAgainstFfmpeg, testing::ValuesIn(kWriterSamples),
                         [](const auto& info) { return std::string(info.param.name); });

struct FfmpegMade {
  const char* pix_fmt;
  int width, height;
};

void PrintTo(const FfmpegMade& p, std::ostream* os) { *os << p.pix_fmt; }

// The widths include rows that need padding to 4 bytes: 6 pixels of bgr24 are 18 bytes, stored as
// 20, and 13 of pal8 are stored as 16.
const FfmpegMade kFfmpegMade[] = {
    {"bgr24", 6, 5}, {"bgr24", 40, 40}, {"bgr24", 1, 1},
    {"bgra", 5, 3}, {"bgra", 40, 40},
    {"pal8", 6, 5}, {"pal8", 40, 40}, {"pal8", 13, 2},
};

class ReaderOnFfmpegClips : public WithFfmpeg, public testing::WithParamInterface<FfmpegMade> {};

TEST_P(ReaderOnFfmpegClips, PlaysThemAsFfmpegDoes) {
  const FfmpegMade& m = GetParam();
  constexpr int kFrames = 5;
  // Input frames: gradients with a few random pixels, as rgb24.
  std::mt19937 random(m.width * 31 + m.height);
  Bytes input;
  std::vector<std::vector<std::uint32_t>> source(kFrames);
  for (int f = 0; f < kFrames; ++f)
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        std::uint32_t r = (x * 255) / m.width, g = (y * 255) / m.height, b = (f * 50) & 0xFF;
        if (random() % 5 == 0) r = random() & 0xFF;
        input.insert(input.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
        source[f].push_back(0xFF000000u | r << 16 | g << 8 | b);
      }
  const fs::path raw = dir_ / "input.rgb", clip = dir_ / (std::string(m.pix_fmt) + ".avi");
  Save(raw, input);
  // At 10 frames a second each frame lasts 100000 microseconds, the value checked below.
  RunCommand("ffmpeg -v error -nostdin -y -f rawvideo -pix_fmt rgb24 -s " + std::to_string(m.width) + "x" +
      std::to_string(m.height) + " -r 10 -i '" + raw.string() + "' -c:v rawvideo -pix_fmt " + m.pix_fmt + " '" +
      clip.string() + "'");
  const media::Clip ours = media::ReadClipFile(clip.string());
  EXPECT_EQ(ours.width, m.width);
  EXPECT_EQ(ours.height, m.height);
  EXPECT_EQ(ours.micro_sec_per_frame, 100000u);
  const auto theirs = FfmpegFrames(clip, m.width, m.height);
  ASSERT_EQ(ours.frames.size(), static_cast<std::size_t>(kFrames));
  ASSERT_EQ(theirs.size(), static_cast<std::size_t>(kFrames));
  for (int f = 0; f < kFrames; ++f) {
    EXPECT_EQ(ours.frames[f], theirs[f]) << "frame " << f;
    // pal8 holds at most 256 colours, so ffmpeg may change the source colours; there only its own
    // decoding is a fair reference.
    if (std::string(m.pix_fmt) != "pal8") {
      EXPECT_EQ(ours.frames[f], source[f]) << "frame " << f;  // lossless
    }
  }
}

// The size is part of the name because a pixel format occurs more than once and test names must be
// unique.
INSTANTIATE_TEST_SUITE_P(Formats, ReaderOnFfmpegClips, testing::ValuesIn(kFfmpegMade), [](const auto& info) {
  return std::string(info.param.pix_fmt) + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
});

}  // namespace
}  // namespace media_test
