// fork/exec with process groups and deadlines for the hostile-file tests.
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

// Starts commands in process groups of their own and collects their exit within a deadline. Spawn
// is the common path: it merges the environment, forks, rewires the descriptors and executes.
// Child keeps the result in status_ once Wait has reaped the process, and Kill and the destructor
// check it before signalling. Run does its own waiting, because it must empty a pipe at the same
// time.
extern char** environ;

namespace hostile {
namespace {

// Merging through a map leaves one entry per name: an inherited DISPLAY=:0 and an added DISPLAY=:5
// give just DISPLAY=:5.
std::vector<std::string> Environment(const Env& env) {
  std::map<std::string, std::string> all;
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq != nullptr) all[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
  }
  for (const auto& [k, v] : env) {
    if (v.empty()) {
      all.erase(k);
    } else {
      all[k] = v;
    }
  }
  std::vector<std::string> out;
  for (const auto& [k, v] : all) out.push_back(k + "=" + v);
  return out;
}

pid_t Spawn(const std::vector<std::string>& argv, const Env& env, const std::string& cwd, int out_fd, int err_fd,
            int keep_fd) {
  // Holds the strings that envp points into, so it must live until the exec.
  std::vector<std::string> envs = Environment(env);
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(out_fd >= 0 ? out_fd : null, 1);
    dup2(err_fd >= 0 ? err_fd : null, 2);
    // The copies on 0 to 2 survive the exec, since dup2 does not carry over the close-on-exec
    // flag.
    for (int fd = 3; fd < 1024; ++fd) {
      if (fd != keep_fd) close(fd);
    }
    if (keep_fd >= 0) fcntl(keep_fd, F_SETFD, 0);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
  // Parent and child both set the group, so it exists before either goes on, whichever runs first.
  // A kill(-pid) right after the fork then finds it.
  if (pid > 0) setpgid(pid, pid);
  return pid;
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const Env& env, const std::string& cwd, const std::string& log,
             int keep_fd) {
  const int out = log.empty() ? -1 : open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Both streams share one descriptor and so one file offset, which keeps them from overwriting
  // each other in the log.
  pid_ = Spawn(argv, env, cwd, out, out, keep_fd);
  if (out >= 0) close(out);
}

Child::~Child() {
  if (!status_) Kill();
}

std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
  if (status_ || pid_ <= 0) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      signalled_ = WIFSIGNALED(status);
      // SIGKILL, signal 9, gives 137. A program may also exit with 137 itself, and signalled_
      // tells the two apart.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      kill(-pid_, SIGKILL);  // anything the child left in its group
      return status_;
    }
    // Tested after waitpid, so a timeout of 0 still polls once.
    if (r < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void Child::Kill() {
  if (pid_ <= 0 || status_) return;
  kill(-pid_, SIGTERM);
  if (!Wait(std::chrono::milliseconds(2000))) {
    kill(-pid_, SIGKILL);
    Wait(std::chrono::milliseconds(5000));
  }
}

std::optional<std::string> Run(const std::vector<std::string>& argv, const Env& env,
                               std::chrono::milliseconds timeout) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = Spawn(argv, env, "", fds[1], -1, -1);
  close(fds[1]);
  // A blocking read would keep the loop from reaching its deadline check while the command is
  // silent.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    char buf[4096];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
    int status = 0;
    if (n <= 0 && waitpid(pid, &status, WNOHANG) == pid) {
      // Picks up output written between the last empty read and the exit.
      while (read(fds[0], buf, sizeof buf) > 0) {
      }
      close(fds[0]);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
      return out;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      close(fds[0]);
      return std::nullopt;
    }
    if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace hostile
