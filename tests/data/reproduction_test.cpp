// Runs pellarin-data into a fresh directory and checks that it reproduces the committed data files byte for byte
// (rendered PNGs: pixel for pixel within antialiasing's rounding, which differs between processors).
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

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

  // The largest difference of one colour or alpha channel between two images of the same size, or -1 when their
  // sizes differ or one does not load.
  static int LargestChannelDifference(const fs::path& a_file, const fs::path& b_file) {
    const QImage a = QImage(QString::fromStdString(a_file.string())).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(QString::fromStdString(b_file.string())).convertToFormat(QImage::Format_ARGB32);
    if (a.isNull() || b.isNull() || a.size() != b.size()) return -1;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
      const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
      const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
      for (int x = 0; x < a.width(); ++x) {
        largest = std::max({largest, std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                            std::abs(qBlue(pa[x]) - qBlue(pb[x])), std::abs(qAlpha(pa[x]) - qAlpha(pb[x]))});
      }
    }
    return largest;
  }

  // Compares one generated file with its committed twin, naming the first byte that differs. Qt's antialiased
  // rasteriser rounds a little differently on some processors, so a PNG whose bytes differ still passes when every
  // pixel is within two steps of the committed one: a changed drawing moves pixels much further than that.
  static void ExpectSame(const fs::path& generated, const fs::path& committed) {
    ASSERT_TRUE(fs::exists(generated)) << generated << " was not written";
    ASSERT_TRUE(fs::exists(committed)) << committed << " is not committed";
    const auto a = ReadBytes(generated), b = ReadBytes(committed);
    const auto diff = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (committed.extension() == ".png" && !(diff.first == a.end() && diff.second == b.end())) {
      const int largest = LargestChannelDifference(generated, committed);
      EXPECT_TRUE(largest >= 0 && largest <= 2)
          << committed << " differs from a fresh run by up to " << largest
          << " in a channel (-1: another size); rerun pellarin-data (target regenerate-data) and commit the result";
      return;
    }
    EXPECT_TRUE(diff.first == a.end() && diff.second == b.end())
        << committed << " differs from a fresh run at byte " << (diff.first - a.begin()) << " (sizes " << a.size()
        << " and " << b.size() << "); rerun pellarin-data (target regenerate-data) and commit the result";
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

TEST_F(DataReproduction, EveryOutputMatchesTheCommittedFileByteForByte) {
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
