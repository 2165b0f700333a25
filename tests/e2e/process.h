// Child processes for the end-to-end tests: start with an environment and working directory, wait with a deadline, kill.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;
using Env = std::map<std::string, std::string>;

// The current environment with `overrides` applied; a value of "" removes the variable.
std::vector<std::string> MergedEnvironment(const Env& overrides);

// A child process in a process group of its own. The destructor ends the whole group
// (SIGTERM, then SIGKILL) unless the child has already been waited for.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  ~Child();

  // Starts `argv` (looked up in PATH). `keep_fd`, if not -1, stays open in the child under the same
  // number; stdout and stderr go to `log_path` (or /dev/null when empty); stdin is /dev/null.
  static Child Start(const std::vector<std::string>& argv, const Env& env = {}, const std::string& cwd = "",
                     const std::string& log_path = "", int keep_fd = -1);

  pid_t Pid() const { return pid_; }
  bool Running();
  // The exit status once the child has ended within `timeout`: the exit code, or 128 + signal.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  void Kill();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Result of a command run to its end.
struct Output {
  int status = -1;  // exit code, 128 + signal, or -1 when it had to be killed at the deadline
  std::string out;
};

// Runs a command to its end (at most `timeout`), collecting its standard output.
Output Run(const std::vector<std::string>& argv, const Env& env = {},
           std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Polls `ready` every `step` until it holds or `timeout` has passed; returns whether it held.
template <class Pred>
bool WaitFor(Pred ready, std::chrono::milliseconds timeout, std::chrono::milliseconds step = std::chrono::milliseconds(50));

}  // namespace e2e

#include <thread>

template <class Pred>
bool e2e::WaitFor(Pred ready, std::chrono::milliseconds timeout, std::chrono::milliseconds step) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (ready()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(step);
  }
}
