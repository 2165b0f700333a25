// tests/media/clip_file_test.cpp: ReadClipFile reads regular files and refuses everything else without blocking.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "avi.h"
#include "avi_builder.h"
#include "scratch_dir.h"

namespace media_test {
namespace {

namespace fs = std::filesystem;

// Checks ReadClipFile on real paths in a scratch directory. SetUp writes a one-frame clip to
// clip.avi before each test and keeps its bytes in clip_, so a test can set a limit at its exact
// size. One test reads the file directly and through a link; the other expects a ClipError naming
// the file for a list of unsuitable paths.
class ClipFile : public testing::Test {
 protected:
  void SetUp() override {
    AviRecipe r;
    r.width = 2;
    r.height = 1;
    r.bits = 24;
    // Two pixels of 3 bytes, blue first, padded from 6 to 8 bytes: 1, 2, 3 reads back as 0x030201.
    r.frames = {{1, 2, 3, 4, 5, 6, 0, 0}};
    clip_ = BuildAvi(r);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test opens it.
    std::ofstream(dir_ / "clip.avi", std::ios::binary)
        .write(reinterpret_cast<const char*>(clip_.data()), static_cast<std::streamsize>(clip_.size()));
  }
  pellarin::test_support::ScratchDir scratch_{"media"};
  // Initialised from scratch_, which must therefore stay declared above it.
  const fs::path dir_ = scratch_.path();
  Bytes clip_;
};

TEST_F(ClipFile, ReadsARegularFileAndALinkToIt) {
  fs::create_symlink(dir_ / "clip.avi", dir_ / "link.avi");
  for (const char* name : {"clip.avi", "link.avi"}) {
    const media::Clip clip = media::ReadClipFile((dir_ / name).string());
    ASSERT_EQ(clip.frames.size(), 1u) << name;
    EXPECT_EQ(clip.frames[0], (std::vector<std::uint32_t>{Argb(0x030201), Argb(0x060504)})) << name;
  }
}

TEST_F(ClipFile, RefusesWhatIsNotARegularFileOrTooLarge) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);  // no writer: a blocking open would wait for ever
  fs::create_directory(dir_ / "folder");
  // The two links point at each other, so resolving either one never reaches a file. A link may be
  // made before its target exists.
  fs::create_symlink(dir_ / "loop-a", dir_ / "loop-b");
  fs::create_symlink(dir_ / "loop-b", dir_ / "loop-a");
  std::ofstream(dir_ / "empty");
  std::ofstream(dir_ / "text") << "not a clip";
  // The limit is 64 MiB except in the last case, so size is not what rules out the other finite
  // files. /dev/zero has no end, so reading it to the end would not finish.
  const std::pair<fs::path, std::size_t> cases[] = {
      {dir_ / "missing.avi", 64u << 20},
      {dir_ / "fifo", 64u << 20},
      {dir_ / "folder", 64u << 20},
      {dir_ / "loop-a", 64u << 20},
      {"/dev/null", 64u << 20},
      {"/dev/zero", 64u << 20},
      {dir_ / "empty", 64u << 20},
      {dir_ / "text", 64u << 20},
      {dir_ / "clip.avi", 10},  // larger than allowed
  };
  for (const auto& [path, max_bytes] : cases) {
    media::ClipLimits limits;
    limits.max_file_bytes = max_bytes;
    try {
      media::ReadClipFile(path.string(), INT_MAX, limits);
      ADD_FAILURE() << path << " was read";
    } catch (const media::ClipError& e) {
      EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos)
          << "the message names the file: " << e.what();
    }
  }
  // The limit is inclusive: a file of exactly that many bytes is read.
  media::ClipLimits exact;
  exact.max_file_bytes = clip_.size();
  EXPECT_EQ(media::ReadClipFile((dir_ / "clip.avi").string(), INT_MAX, exact).frames.size(), 1u);
}

}  // namespace
}  // namespace media_test
