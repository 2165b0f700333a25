// WriteWhole under signals: a program ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT at any stage of a write leaves
// the old file or the new one whole, and no temporary file; long names and what is never replaced.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files.h"
#include "support.h"

namespace pellarin::picture::test {
namespace {

const std::string kOld = "the old file";
const std::vector<std::uint8_t> kNew(100000, 0x5A);

enum class After { kOldKept, kNewWhole, kNothing };

struct SignalCase {
  const char* name;
  TempFile temp;
  bool replace;  // an old file is there and is replaced
  WriteStage stage;
  int signal;
  After after;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class WriteSignalTest : public testing::TestWithParam<SignalCase> {};

TEST_P(WriteSignalTest, EndedByASignalLeavesNothingBehind) {
  const SignalCase& c = GetParam();
  ScratchDir dir;
  if (c.replace) WriteText(dir / "graphics", kOld);
  const std::vector<std::string> before = dir.Names();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    WriteWhole(dir / "graphics", kNew, c.replace, c.temp, [&c](WriteStage stage) {
      if (stage == c.stage) std::raise(c.signal);
    });
    _exit(0);  // the signal was held back, not lost: getting here is a failure
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), c.signal);
  switch (c.after) {
    case After::kNothing: EXPECT_EQ(dir.Names(), std::vector<std::string>{}); break;
    case After::kOldKept:
      EXPECT_EQ(dir.Names(), before);
      EXPECT_EQ(ReadBytes(dir / "graphics"), kOld);
      break;
    case After::kNewWhole:
      EXPECT_EQ(dir.Names(), before);
      EXPECT_EQ(ReadBytes(dir / "graphics"), std::string(kNew.begin(), kNew.end()));
      break;
  }
}

const SignalCase kSignalCases[] = {
    {"UnnamedNewInterrupted", TempFile::kUnnamed, false, WriteStage::kWritten, SIGINT, After::kNothing},
    {"UnnamedReplaceTerminated", TempFile::kUnnamed, true, WriteStage::kWritten, SIGTERM, After::kOldKept},
    // The signal comes while the temporary name exists: it is held back until the rename is done.
    {"UnnamedReplaceHangupWhileLinking", TempFile::kUnnamed, true, WriteStage::kLinking, SIGHUP, After::kNewWhole},
    {"NamedNewInterrupted", TempFile::kNamed, false, WriteStage::kWritten, SIGINT, After::kNothing},
    {"NamedNewTerminated", TempFile::kNamed, false, WriteStage::kWritten, SIGTERM, After::kNothing},
    {"NamedNewHangup", TempFile::kNamed, false, WriteStage::kWritten, SIGHUP, After::kNothing},
    {"NamedReplaceQuit", TempFile::kNamed, true, WriteStage::kWritten, SIGQUIT, After::kOldKept},
};

INSTANTIATE_TEST_SUITE_P(Stages, WriteSignalTest, testing::ValuesIn(kSignalCases),
                         [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

struct NameCase {
  const char* name;
  TempFile temp;
  bool replace;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class WriteNameTest : public testing::TestWithParam<NameCase> {};

// A name of 250 characters leaves no room for a temporary name built from it (NAME_MAX is 255).
TEST_P(WriteNameTest, LongestNamesAreWrittenWhole) {
  const NameCase& c = GetParam();
  ScratchDir dir;
  const std::string name(250, 'n');
  if (c.replace) WriteText(dir / name, kOld);
  WriteWhole(dir / name, kNew, c.replace, c.temp);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{name});
  EXPECT_EQ(ReadBytes(dir / name), std::string(kNew.begin(), kNew.end()));
}

const NameCase kNameCases[] = {
    {"UnnamedNew", TempFile::kUnnamed, false},
    {"UnnamedReplace", TempFile::kUnnamed, true},
    {"NamedNew", TempFile::kNamed, false},
    {"NamedReplace", TempFile::kNamed, true},
};

INSTANTIATE_TEST_SUITE_P(Ways, WriteNameTest, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// Without replace, an existing name is kept, whichever way the bytes wait; with it, a FIFO is never replaced.
TEST(WriteWholeTest, RefusesWhatItMustNotReplace) {
  for (const TempFile temp : {TempFile::kUnnamed, TempFile::kNamed}) {
    ScratchDir dir;
    WriteText(dir / "graphics", kOld);
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_THROW(WriteWhole(dir / "graphics", kNew, false, temp), Failure);
    EXPECT_EQ(ReadBytes(dir / "graphics"), kOld);
    EXPECT_THROW(WriteWhole(dir / "pipe", kNew, true, temp), Failure);
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"graphics", "pipe"}));
  }
}

// The new file's permissions are what the umask allows, as for any new file.
TEST(WriteWholeTest, NewFileFollowsTheUmask) {
  for (const TempFile temp : {TempFile::kUnnamed, TempFile::kNamed}) {
    ScratchDir dir;
    const mode_t old_mask = umask(027);
    WriteWhole(dir / "graphics", kNew, false, temp);
    umask(old_mask);
    struct stat st {};
    ASSERT_EQ(stat((dir / "graphics").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
  }
}

}  // namespace
}  // namespace pellarin::picture::test
