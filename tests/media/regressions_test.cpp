// tests/media/regressions_test.cpp: every file that once upset the reader, and the fuzz seeds, read safely.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "avi.h"

namespace media_test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

void ReadSafely(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  try {
    const media::Clip clip = media::ReadClip(bytes);
    EXPECT_GE(clip.width, 1) << path;
    EXPECT_GE(clip.height, 1) << path;
    for (const auto& f : clip.frames) EXPECT_EQ(f.size(), static_cast<std::size_t>(clip.width) * clip.height) << path;
  } catch (const media::ClipError&) {
  }
}

TEST(Regressions, EveryFoundFileIsReadOrRefused) {
  const auto files = FilesIn(PELLARIN_MEDIA_REGRESSIONS);
  for (const auto& f : files) ReadSafely(f);
  if (files.empty()) GTEST_SKIP() << "no regression files";
}

TEST(Regressions, EveryFuzzSeedIsReadOrRefused) {
  const auto files = FilesIn(PELLARIN_AVI_CORPUS);
  ASSERT_FALSE(files.empty()) << "no seeds in " << PELLARIN_AVI_CORPUS;
  int played = 0;
  for (const auto& f : files) {
    ReadSafely(f);
    std::ifstream in(f, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    try {
      played += !media::ReadClip(bytes).frames.empty();
    } catch (const media::ClipError&) {
    }
  }
  EXPECT_GT(played, 0) << "the seeds hold no playable clip";
}

}  // namespace
}  // namespace media_test
