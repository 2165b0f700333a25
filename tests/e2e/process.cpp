// Child processes for the end-to-end tests: fork/exec into a process group of their own, waits with deadlines.
#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {
namespace {

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

int DecodeStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// Forks and execs; in the child, stdin is /dev/null, stdout goes to `out_fd` and stderr to `err_fd`.
pid_t Spawn(std::vector<std::string> argv, const Env& env, const std::string& cwd, int out_fd, int err_fd,
            int keep_fd) {
  std::vector<std::string> envs = MergedEnvironment(env);
  std::vector<char*> argp = Pointers(argv);
  std::vector<char*> envp = Pointers(envs);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Child: only async-signal-safe calls from here on.
  setpgid(0, 0);
  const int null_fd = open("/dev/null", O_RDWR);
  dup2(null_fd, 0);
  dup2(out_fd >= 0 ? out_fd : null_fd, 1);
  dup2(err_fd >= 0 ? err_fd : null_fd, 2);
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != keep_fd) close(fd);
  }
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
  execvpe(argp[0], argp.data(), envp.data());
  _exit(127);
}

}  // namespace

std::vector<std::string> MergedEnvironment(const Env& overrides) {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (overrides.count(name) == 0) out.push_back(entry);
  }
  for (const auto& [name, value] : overrides) {
    if (!value.empty()) out.push_back(name + "=" + value);
  }
  return out;
}

Child::Child(Child&& other) noexcept : pid_(other.pid_), status_(other.status_) { other.pid_ = -1; }

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    Kill();
    pid_ = other.pid_;
    status_ = other.status_;
    other.pid_ = -1;
  }
  return *this;
}

Child::~Child() { Kill(); }

Child Child::Start(const std::vector<std::string>& argv, const Env& env, const std::string& cwd,
                   const std::string& log_path, int keep_fd) {
  int log_fd = -1;
  if (!log_path.empty()) log_fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  Child child;
  child.pid_ = Spawn(argv, env, cwd, log_fd, log_fd, keep_fd);
  if (log_fd >= 0) close(log_fd);
  if (child.pid_ > 0) setpgid(child.pid_, child.pid_);  // also here, so the group exists before we ever signal it
  return child;
}

bool Child::Running() {
  if (pid_ <= 0 || status_) return false;
  int raw = 0;
  const pid_t r = waitpid(pid_, &raw, WNOHANG);
  if (r == pid_) {
    status_ = DecodeStatus(raw);
    return false;
  }
  return r == 0;
}

std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
  WaitFor([this] { return !Running(); }, timeout, std::chrono::milliseconds(20));
  return status_;
}

void Child::Kill() {
  if (pid_ <= 0) return;
  if (!status_ && Running()) {
    kill(-pid_, SIGTERM);
    if (!Wait(std::chrono::seconds(3))) {
      kill(-pid_, SIGKILL);
      Wait(std::chrono::seconds(3));
    }
  }
  // Whatever the child left in its group (it may have ended before its own children) goes too.
  kill(-pid_, SIGKILL);
  pid_ = -1;
}

Output Run(const std::vector<std::string>& argv, const Env& env, std::chrono::milliseconds timeout) {
  Output result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  const pid_t pid = Spawn(argv, env, "", fds[1], -1, -1);
  close(fds[1]);
  if (pid > 0) setpgid(pid, pid);
  const auto deadline = Clock::now() + timeout;
  bool killed = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      kill(-pid, SIGKILL);
      killed = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) continue;
    char buf[4096];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    result.out.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int raw = 0;
  // The pipe has closed; the command ends at once, or is killed if it lingers.
  if (!WaitFor([&] { return waitpid(pid, &raw, WNOHANG) == pid; }, std::chrono::seconds(5),
               std::chrono::milliseconds(5))) {
    kill(-pid, SIGKILL);
    waitpid(pid, &raw, 0);
    killed = true;
  }
  result.status = killed ? -1 : DecodeStatus(raw);
  return result;
}

}  // namespace e2e
