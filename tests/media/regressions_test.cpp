// tests/media/regressions_test.cpp: every file that once upset the reader, and the fuzz seeds, read safely.
#include <gtest/gtest.h>

#include <algorithm>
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

// Reads a file as a clip: refused with ClipError, or a whole clip. Returns whether it played.
bool ReadSafely(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  try {
    const media::Clip clip = media::ReadClip(bytes);
    EXPECT_GE(clip.width, 1) << path;
    EXPECT_GE(clip.height, 1) << path;
    for (const auto& f : clip.frames) EXPECT_EQ(f.size(), static_cast<std::size_t>(clip.width) * clip.height) << path;
    return !clip.frames.empty();
  } catch (const media::ClipError&) {
    return false;
  }
}

// Files the fuzzer found (tests/media/regressions/, one file per finding) and the fuzz seeds, real clips among them.
TEST(Regressions, EveryFoundFileAndSeedIsReadOrRefused) {
  const auto seeds = FilesIn(PELLARIN_AVI_CORPUS);
  ASSERT_FALSE(seeds.empty()) << "no seeds in " << PELLARIN_AVI_CORPUS;
  const auto found = FilesIn(PELLARIN_MEDIA_REGRESSIONS);
  ASSERT_FALSE(found.empty()) << "no regression files in " << PELLARIN_MEDIA_REGRESSIONS;
  for (const auto& f : found) ReadSafely(f);
  int played = 0;
  for (const auto& f : seeds) played += ReadSafely(f);
  EXPECT_GT(played, 0) << "the seeds hold no playable clip";
}

}  // namespace
}  // namespace media_test
