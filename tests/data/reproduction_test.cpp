// Runs pellarin-data into a fresh directory and checks that it reproduces the committed data files byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

  // Compares one generated file with its committed twin, naming the first byte that differs.
  static void ExpectSame(const fs::path& generated, const fs::path& committed) {
    ASSERT_TRUE(fs::exists(generated)) << generated << " was not written";
    ASSERT_TRUE(fs::exists(committed)) << committed << " is not committed";
    const auto a = ReadBytes(generated), b = ReadBytes(committed);
    const auto diff = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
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
