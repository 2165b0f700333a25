// Child processes for the tests: start with argv, environment and working directory, wait with a deadline, read output.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pellarin::test_support {

using Clock = std::chrono::steady_clock;
// Changes to the test's own environment: each name gets its value; a value of "" removes the variable.
using Env = std::map<std::string, std::string>;

// The current environment with `changes` applied, as "NAME=value" entries.
std::vector<std::string> MergedEnvironment(const Env& changes);

// A child process in a process group of its own. Its stdin is /dev/null; no descriptor of the test reaches it
// but `keep_fd`. The destructor ends the whole group (SIGTERM, then SIGKILL) if the child still runs, and
// whatever the child left in its group once it has ended.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  ~Child();

  // Starts `argv` (argv[0] looked up in PATH) in `cwd` (the test's own when empty). Its stdout and stderr go to
  // the file `log_path`, created or emptied (/dev/null when empty). `keep_fd`, if not -1, stays open in the
  // child under the same number. Pid() is -1 when the fork failed; an exec failure ends the child with 127.
  static Child Start(const std::vector<std::string>& argv, const Env& env = {}, const std::string& cwd = "",
                     const std::string& log_path = "", int keep_fd = -1);

  pid_t Pid() const { return pid_; }
  bool Running();
  // The exit status once the child has ended within `timeout`: the exit code, or 128 + the signal.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  // Whether the child was ended by a signal (known once Wait has seen it end).
  bool Signalled() const { return signalled_; }
  // Ends the child's group if it still runs: SIGTERM, then SIGKILL.
  void Kill();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool signalled_ = false;
};

// What a command run to its end gave.
struct Output {
  int status = -1;  // exit code, 128 + signal, or -1 when it could not start or was killed at the deadline
  std::string out;  // its standard output
  std::string err;  // its standard error
};

// Runs a command to its end (at most `timeout`, then its group is killed), collecting stdout and stderr.
Output Run(const std::vector<std::string>& argv, const Env& env = {},
           std::chrono::milliseconds timeout = std::chrono::seconds(20), const std::string& cwd = "");

// Polls `ready` every `step` until it holds or `timeout` has passed; returns whether it held.
template <class Pred>
bool WaitFor(Pred ready, std::chrono::milliseconds timeout, std::chrono::milliseconds step = std::chrono::milliseconds(50)) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (ready()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(step);
  }
}

}  // namespace pellarin::test_support
