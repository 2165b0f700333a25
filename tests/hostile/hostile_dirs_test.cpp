// Hostile working directories for the real program: each run must end in the "Application Error" box and exit code 1
// (or, for a fuzz-corpus file the program accepts, a normal start and exit code 0), never in a crash or a hang.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

pellarin::test_support::XSession* display = nullptr;

class XEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    log_dir_ = fs::temp_directory_path() / ("pellarin-hostile-x." + std::to_string(getpid()));
    fs::create_directories(log_dir_);
    x_ = pellarin::test_support::XSession::Start(log_dir_.string(), why_);
    display = x_.get();
  }
  void TearDown() override {
    display = nullptr;
    x_.reset();
    fs::remove_all(log_dir_);
  }
  const std::string& Why() const { return why_; }

 private:
  fs::path log_dir_;
  std::string why_;
  std::unique_ptr<pellarin::test_support::XSession> x_;
};

XEnvironment* x_environment = nullptr;

// What one run of the program came to.
struct Outcome {
  bool box = false;          // the "Application Error" box was shown
  bool main_window = false;  // the main window was visible (behind the box, or on its own)
  bool closed = false;       // the program started normally and was closed by the test
  bool hung = false;         // it did not end in time
  int exit_code = -1;
  bool signalled = false;
  std::string log;
};

// Runs build/pellarin in `dir` and deals with what it shows: Return on the error box, Alt+F4 on a main window that
// has stood for `settle` with no box (a start that succeeded).
Outcome RunProgram(const fs::path& dir, std::chrono::milliseconds settle = 3000ms,
                   const pellarin::test_support::Env& extra = {}) {
  Outcome o;
  const fs::path log = dir / "pellarin.log";
  pellarin::test_support::Env env = display->ClientEnv();
  for (const auto& [name, value] : extra) env[name] = value;
  auto program = pellarin::test_support::Child::Start({PELLARIN_EXE}, env, dir.string(), log.string());
  const auto deadline = Clock::now() + 60s;
  std::optional<Clock::time_point> main_seen;
  std::optional<int> code;
  while (Clock::now() < deadline) {
    if ((code = program.Wait(0ms))) break;
    if (const auto box = display->FindWindow("^Application Error$")) {
      o.box = true;
      o.main_window = display->FindWindow("^Pellarin$").has_value();
      for (int i = 0; i < 20 && !(code = program.Wait(500ms)); ++i) display->Key(*box, "Return");
      break;
    }
    if (display->FindWindow("^Pellarin$")) {
      o.main_window = true;
      if (!main_seen) main_seen = Clock::now();
      if (Clock::now() - *main_seen > settle) {
        o.closed = true;
        for (int i = 0; i < 20 && !(code = program.Wait(500ms)); ++i) {
          // On a slow machine the box may still come late: then it is the box that is answered.
          if (const auto box = display->FindWindow("^Application Error$")) {
            o.box = true;
            o.closed = false;
            display->Key(*box, "Return");
          } else if (const auto w = display->FindWindow("^Pellarin$")) {
            display->Key(*w, "alt+F4");
          }
        }
        break;
      }
    }
    std::this_thread::sleep_for(50ms);
  }
  if (!code) code = program.Wait(15s);
  o.hung = !code.has_value();
  o.exit_code = code.value_or(-1);
  o.signalled = program.Signalled();
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  o.log = text.str();
  return o;
}

bool IsRoot() { return geteuid() == 0; }

void Replace(const fs::path& p) { fs::remove(p); }

// A bound Unix socket left at the path: open() fails on it with ENXIO, for root too.
void MakeSocket(const fs::path& p) {
  Replace(p);
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = p.string();
  ASSERT_LT(name.size(), sizeof address.sun_path) << "temporary path too long for a socket";
  name.copy(address.sun_path, name.size());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(s);
}

struct Sabotage {
  const char* name;
  std::function<void(const fs::path&)> apply;
  bool needs_non_root = false;  // the fault is one that root's rights go past
};

std::vector<Sabotage> Sabotages() {
  return {
      {"missing", [](const fs::path& p) { Replace(p); }},
      {"empty", [](const fs::path& p) { fs::resize_file(p, 0); }},
      {"text", [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << "not a picture, not a clip\n"; }},
      {"no_read_permission", [](const fs::path& p) { fs::permissions(p, fs::perms::none); }, true},
      {"directory", [](const fs::path& p) { Replace(p); fs::create_directory(p); }},
      {"symlink_loop", [](const fs::path& p) { Replace(p); fs::create_symlink(p.filename(), p); }},
      {"dangling_symlink", [](const fs::path& p) { Replace(p); fs::create_symlink("nowhere", p); }},
      {"fifo", [](const fs::path& p) { Replace(p); ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"dev_zero", [](const fs::path& p) { Replace(p); fs::create_symlink("/dev/zero", p); }},
      {"dev_null", [](const fs::path& p) { Replace(p); fs::create_symlink("/dev/null", p); }},
      {"proc_self_mem", [](const fs::path& p) { Replace(p); fs::create_symlink("/proc/self/mem", p); }},
      {"unix_socket", [](const fs::path& p) { MakeSocket(p); }},
      {"sparse_1GiB", [](const fs::path& p) { fs::resize_file(p, 0); fs::resize_file(p, 1ull << 30); }},
  };
}

// A fresh working directory with copies of both data files.
fs::path MakeWorkDir(const std::string& tag) {
  const fs::path dir = fs::temp_directory_path() / ("pellarin-hostile." + tag + "." + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(PELLARIN_DATA_DIR) / "graphics", dir / "graphics");
  fs::copy_file(fs::path(PELLARIN_DATA_DIR) / "pellarin.vid", dir / "pellarin.vid");
  return dir;
}

void ExpectNoSanitizerReport(const Outcome& o) {
  EXPECT_EQ(o.log.find("Sanitizer"), std::string::npos) << o.log;
  EXPECT_EQ(o.log.find("runtime error"), std::string::npos) << o.log;
}

struct Row {
  std::string file;  // "graphics" or "pellarin.vid"
  Sabotage sabotage;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.file << " " << row.sabotage.name; }

class HostileFile : public testing::TestWithParam<Row> {};

// A bad "graphics" is found by LoadTilesAndStart after the main window is shown: the box stands in front of it. A bad
// "pellarin.vid" stops the main window's creation: the box alone. Either way exit code 1 once it is dismissed.
TEST_P(HostileFile, EndsInTheErrorBoxAndExitCodeOne) {
  ASSERT_NE(display, nullptr) << x_environment->Why();
  const Row& row = GetParam();
  if (row.sabotage.needs_non_root && IsRoot())
    GTEST_SKIP() << "running as root: file permissions do not stop root (make test-unprivileged runs this row as "
                    "nobody; the Unix socket, "
                    "/proc/self/mem and FIFO rows cover files that cannot be read even by root)";
  const fs::path dir = MakeWorkDir(row.file + "." + row.sabotage.name);
  row.sabotage.apply(dir / row.file);
  const Outcome o = RunProgram(dir);
  EXPECT_FALSE(o.hung) << "the program neither ended nor showed the error box";
  EXPECT_FALSE(o.signalled) << "ended by signal " << o.exit_code - 128 << "\n" << o.log;
  EXPECT_TRUE(o.box) << "no \"Application Error\" box; exit code " << o.exit_code << "\n" << o.log;
  EXPECT_EQ(o.exit_code, 1) << o.log;
  EXPECT_EQ(o.main_window, row.file == "graphics") << (row.file == "graphics"
                                                           ? "the main window should stand behind the box"
                                                           : "no window of the program may show before the box");
  ExpectNoSanitizerReport(o);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

std::vector<Row> SabotageRows() {
  std::vector<Row> rows;
  for (const char* file : {"graphics", "pellarin.vid"}) {
    for (const Sabotage& s : Sabotages()) rows.push_back({file, s});
  }
  return rows;
}

std::string RowName(const testing::TestParamInfo<Row>& info) {
  std::string name = (info.param.file == "graphics" ? "graphics_" : "vid_") + std::string(info.param.sabotage.name);
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFile, testing::ValuesIn(SabotageRows()), RowName);

// Every file of the two fuzz corpora in place of its data file: the error box and exit code 1, or a normal start
// that the test closes, with exit code 0. Nothing crashes, nothing hangs.
struct CorpusFile {
  std::string as;  // the data file it stands in for
  fs::path path;
};

void PrintTo(const CorpusFile& c, std::ostream* out) { *out << c.path.filename().string() << " as " << c.as; }

class CorpusFileAsData : public testing::TestWithParam<CorpusFile> {};

TEST_P(CorpusFileAsData, ErrorBoxOrNormalStartNeverACrash) {
  ASSERT_NE(display, nullptr) << x_environment->Why();
  const CorpusFile& c = GetParam();
  const fs::path dir = MakeWorkDir(c.as + "." + c.path.filename().string());
  fs::copy_file(c.path, dir / c.as, fs::copy_options::overwrite_existing);
  const Outcome o = RunProgram(dir);
  EXPECT_FALSE(o.hung) << "the program neither ended nor showed the error box";
  EXPECT_FALSE(o.signalled) << "ended by signal " << o.exit_code - 128 << "\n" << o.log;
  EXPECT_TRUE(o.box || o.closed) << "ended with " << o.exit_code << " before showing anything\n" << o.log;
  EXPECT_EQ(o.exit_code, o.box ? 1 : 0) << o.log;
  ExpectNoSanitizerReport(o);
  std::printf("%s as %s: %s\n", c.path.filename().c_str(), c.as.c_str(),
              o.box ? "error box, exit 1" : "started normally, closed, exit 0");
  fs::remove_all(dir);
}

std::vector<CorpusFile> CorpusFiles() {
  std::vector<CorpusFile> files;
  for (const auto& [corpus, as] : {std::pair{"avi", "pellarin.vid"}, std::pair{"graphics", "graphics"}}) {
    const fs::path dir = fs::path(PELLARIN_CORPUS_DIR) / corpus;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      if (entry.is_regular_file()) files.push_back({as, entry.path()});
    }
  }
  std::sort(files.begin(), files.end(), [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
  return files;
}

std::string CorpusName(const testing::TestParamInfo<CorpusFile>& info) {
  std::string name = (info.param.as == "graphics" ? "graphics_" : "vid_") + info.param.path.filename().string();
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpora, CorpusFileAsData, testing::ValuesIn(CorpusFiles()), CorpusName);

// Processes named `names` whose environment holds `var` exactly: a D-Bus session bus that a program
// autolaunched (dbus-launch and its dbus-daemon) inherits that program's environment.
std::vector<pid_t> ProcessesWithVariable(const std::string& var, const std::vector<std::string>& names) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    std::string comm;
    std::getline(std::ifstream(entry.path() / "comm"), comm);
    if (std::find(names.begin(), names.end(), comm) == names.end()) continue;
    std::ifstream environ(entry.path() / "environ");
    std::string text;
    while (std::getline(environ, text, '\0'))
      if (text == var) found.push_back(static_cast<pid_t>(std::stoi(pid)));
  }
  return found;
}

// With no session bus in the environment and none at $XDG_RUNTIME_DIR/bus, nothing may start one for the
// display (Qt's accessibility bridge would, through libdbus's X11 autolaunch): a game that ends leaves no
// process of its making behind. The game's environment carries a mark of this run, which anything it
// starts inherits.
// The session's address: none, or autolaunch entries alone, which libdbus would follow to start a bus.
class NoSessionBus : public testing::TestWithParam<const char*> {};

TEST_P(NoSessionBus, AGameThatEndsLeavesNoProcessBehind) {
  ASSERT_NE(display, nullptr) << x_environment->Why();
  // libdbus autolaunches through this program; without it nothing could be started, and nothing is tested.
  ASSERT_TRUE(fs::exists("/usr/bin/dbus-launch")) << "dbus-launch is missing: install dbus-x11 (scripts/install-deps)";
  const std::string mark = std::to_string(getpid()) + "." + std::to_string(Clock::now().time_since_epoch().count());
  const fs::path dir = MakeWorkDir("no-session-bus");
  const Outcome o = RunProgram(dir, 3000ms, {{"DBUS_SESSION_BUS_ADDRESS", GetParam()}, {"XDG_RUNTIME_DIR", ""},
                                             {"PELLARIN_TEST_RUN", mark}});
  EXPECT_TRUE(o.closed) << o.log;
  EXPECT_EQ(o.exit_code, 0) << o.log;
  std::this_thread::sleep_for(500ms);  // a daemon forked at exit would have been started by now
  const auto left = ProcessesWithVariable("PELLARIN_TEST_RUN=" + mark, {"dbus-launch", "dbus-daemon"});
  EXPECT_TRUE(left.empty()) << left.size() << " bus processes left by the game";
  for (const pid_t pid : left) kill(pid, SIGTERM);  // the game's own, for this test's private display
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Addresses, NoSessionBus, testing::Values("", "autolaunch:", "autolaunch:;autolaunch:scope=*user"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "Unset" : info.index == 1 ? "Autolaunch" : "AutolaunchTwice");
                         });

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  x_environment = new XEnvironment();
  testing::AddGlobalTestEnvironment(x_environment);
  return RUN_ALL_TESTS();
}
