// Child processes for the hostile-file tests: started in a group of their own, waited for with a deadline, killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hostile {

using Env = std::map<std::string, std::string>;  // added to (a value of "" removes from) the current environment

class Child {
 public:
  // Starts argv[0] from PATH in `cwd`, stdin from /dev/null, stdout and stderr into `log` (or /dev/null).
  Child(const std::vector<std::string>& argv, const Env& env, const std::string& cwd, const std::string& log,
        int keep_fd = -1);
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();  // ends the whole group if it still runs

  pid_t Pid() const { return pid_; }
  // The exit code, or 128 + the signal, once the child has ended; waits up to `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  bool Signalled() const { return signalled_; }
  void Kill();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool signalled_ = false;
};

// Runs a command to its end within `timeout` and returns its standard output (nullopt if it failed or hung).
std::optional<std::string> Run(const std::vector<std::string>& argv, const Env& env,
                               std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace hostile
