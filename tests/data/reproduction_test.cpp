// Runs pellarin-data into a fresh directory and checks that it reproduces the committed data files byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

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
    char pattern[] = "/tmp/pellarin-data-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    out_ = new fs::path(pattern);
    const std::string command = std::string("'") + PELLARIN_DATA_TOOL + "' --art '" +
                                (SourceDir() / "tools/art").string() + "' --out '" + (*out_ / "data").string() +
                                "' --sheet '" + (*out_ / "artwork.png").string() + "'";
    status_ = std::system(command.c_str());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*out_);
    delete out_;
    out_ = nullptr;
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
  char pattern[] = "/tmp/pellarin-data-empty-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path empty(pattern);
  const std::string command = std::string("'") + PELLARIN_DATA_TOOL + "' --art '" + empty.string() + "' --out '" +
                              (empty / "out").string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  EXPECT_NE(status, 0);
  EXPECT_FALSE(fs::exists(empty / "out"));
  fs::remove_all(empty);
}

}  // namespace
}  // namespace pellarin::data_test
