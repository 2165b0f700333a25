// Runs pellarin-data into a fresh directory and checks that it reproduces the committed data files: the texts and
// SVG sources byte for byte; what is rendered from SVG (the PNGs, the tile strip, the clip, the contact sheet) in
// its layout exactly and its pixels within a stated tolerance, since each Qt rasterises edges its own way.
#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "avi.h"
#include "child_process.h"
#include "scratch_dir.h"
#include "test_files.h"

namespace pellarin::data_test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> FilesUnder(const fs::path& root, const fs::path& prefix = {}) {
  std::set<std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.insert((prefix / fs::relative(entry.path(), root)).generic_string());
  }
  return files;
}

class DataReproduction : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new test_support::ScratchDir("data-test");
    out_ = new fs::path(scratch_->path());
    status_ = test_support::Run({PELLARIN_DATA_TOOL, "--art", (SourceDir() / "tools/art").string(), "--out",
                                 (*out_ / "data").string(), "--sheet", (*out_ / "artwork.png").string()},
                                {}, std::chrono::minutes(5))
                  .status;
  }
  static void TearDownTestSuite() {
    delete out_;
    out_ = nullptr;
    delete scratch_;
    scratch_ = nullptr;
  }

  // The mean difference of the colour and alpha channels over two sets of 0xAARRGGBB pixels, in steps of 255.
  static double MeanChannelDifference(std::span<const QRgb> a, std::span<const QRgb> b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      sum += std::abs(qRed(a[i]) - qRed(b[i])) + std::abs(qGreen(a[i]) - qGreen(b[i])) +
             std::abs(qBlue(a[i]) - qBlue(b[i])) + std::abs(qAlpha(a[i]) - qAlpha(b[i]));
    }
    return a.empty() ? 0 : sum / (4.0 * double(a.size()));
  }

  static std::vector<QRgb> Pixels(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<QRgb> pixels;
    for (int y = 0; y < argb.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      pixels.insert(pixels.end(), line, line + argb.width());
    }
    return pixels;
  }

  // How far a fresh rendering may stray from the committed one, as the mean channel difference in steps of 255.
  // Qt's SVG renderer antialiases edges differently from one version to the next (Qt 6.4 and 6.8 differ by up to
  // 0.2 on average, at most 72 in a channel at an edge of the 16-pixel icon); a changed drawing moves far more
  // (two of the strip's 66 tiles swapped: about 2). The 16-colour icon picks its 16 colours afresh from the
  // rendering, which moves whole areas to a neighbouring colour: 3.7 between those Qt versions, held to 6.
  static double Tolerance(const fs::path& committed) { return committed.filename() == "icon-16c.png" ? 6.0 : 0.5; }

  // The rendered file's layout (the picture's size; the clip's size, timing and frame count) must be the same,
  // and its pixels within the tolerance: for the clip, every frame.
  static void ExpectSameRendering(const fs::path& generated, const fs::path& committed) {
    std::vector<std::vector<QRgb>> fresh, kept;
    if (committed.filename() == "pellarin.vid") {
      const media::Clip a = media::ReadClipFile(generated.string()), b = media::ReadClipFile(committed.string());
      ASSERT_EQ(QSize(a.width, a.height), QSize(b.width, b.height)) << committed;
      ASSERT_EQ(a.micro_sec_per_frame, b.micro_sec_per_frame) << committed;
      ASSERT_EQ(a.frames.size(), b.frames.size()) << committed;
      for (const auto& frame : a.frames) fresh.emplace_back(frame.begin(), frame.end());
      for (const auto& frame : b.frames) kept.emplace_back(frame.begin(), frame.end());
    } else {
      const QImage a(QString::fromStdString(generated.string())), b(QString::fromStdString(committed.string()));
      ASSERT_FALSE(a.isNull()) << generated << " does not load";
      ASSERT_FALSE(b.isNull()) << committed << " does not load";
      ASSERT_EQ(a.size(), b.size()) << committed;
      fresh.push_back(Pixels(a));
      kept.push_back(Pixels(b));
    }
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      const double mean = MeanChannelDifference(fresh[i], kept[i]);
      EXPECT_LE(mean, Tolerance(committed))
          << committed << (fresh.size() > 1 ? " frame " + std::to_string(i) : std::string()) << " differs from a "
          << "fresh run by " << mean << " a channel on average; rerun pellarin-data (target regenerate-data) and "
          << "commit the result";
    }
  }

  // Compares one generated file with its committed twin: byte for byte, or for what is rendered from SVG, as
  // ExpectSameRendering says.
  static void ExpectSame(const fs::path& generated, const fs::path& committed) {
    ASSERT_TRUE(fs::exists(generated)) << generated << " was not written";
    ASSERT_TRUE(fs::exists(committed)) << committed << " is not committed";
    const auto a = ReadBytes(generated), b = ReadBytes(committed);
    const auto diff = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (diff.first == a.end() && diff.second == b.end()) return;
    const std::string name = committed.filename().string();
    if (committed.extension() == ".png" || name == "graphics" || name == "pellarin.vid") {
      ExpectSameRendering(generated, committed);
      return;
    }
    ADD_FAILURE() << committed << " differs from a fresh run at byte " << (diff.first - a.begin()) << " (sizes "
                  << a.size() << " and " << b.size() << "); rerun pellarin-data (target regenerate-data) and commit "
                  << "the result";
  }

  static inline test_support::ScratchDir* scratch_ = nullptr;
  static inline fs::path* out_ = nullptr;
  static inline int status_ = -1;
};

TEST_F(DataReproduction, ToolSucceedsAndWritesExactlyTheExpectedFiles) {
  ASSERT_EQ(status_, 0);
  const auto expected = ExpectedOutputs();
  EXPECT_EQ(FilesUnder(*out_ / "data"), std::set<std::string>(expected.begin(), expected.end()));
}

TEST_F(DataReproduction, CommittedArtAndIconFoldersHoldNothingStale) {
  std::set<std::string> committed = FilesUnder(DataDir() / "art", "art");
  committed.merge(FilesUnder(DataDir() / "icons", "icons"));
  std::set<std::string> expected;
  for (const auto& f : ExpectedOutputs()) {
    if (f.starts_with("art/") || f.starts_with("icons/")) expected.insert(f);
  }
  EXPECT_EQ(committed, expected);
}

TEST_F(DataReproduction, EveryOutputMatchesTheCommittedFile) {
  ASSERT_EQ(status_, 0);
  for (const auto& name : ExpectedOutputs()) {
    SCOPED_TRACE(name);
    ExpectSame(*out_ / "data" / name, DataDir() / name);
  }
}

TEST_F(DataReproduction, ContactSheetMatchesTheCommittedOne) {
  ASSERT_EQ(status_, 0);
  ExpectSame(*out_ / "artwork.png", SourceDir() / "docs/artwork.png");
}

TEST_F(DataReproduction, MissingArtSourceFailsWithoutWritingAnything) {
  const test_support::ScratchDir scratch("data-empty");
  const fs::path empty = scratch.path();
  const int status =
      test_support::Run({PELLARIN_DATA_TOOL, "--art", empty.string(), "--out", (empty / "out").string()}).status;
  EXPECT_TRUE(status >= 1 && status < 128) << "exit status " << status << ": a refusal, not a crash";
  EXPECT_FALSE(fs::exists(empty / "out"));
}

}  // namespace
}  // namespace pellarin::data_test
