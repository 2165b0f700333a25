// fork/exec into a process group of its own, with only the descriptors asked for, and waits with deadlines.
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>

extern char** environ;

namespace pellarin::test_support {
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

// Closes every descriptor from 3 up but `keep_fd`, which loses its close-on-exec flag. Async-signal-safe.
void CloseOthers(int keep_fd) {
  if (keep_fd < 3) {
    if (close_range(3, UINT_MAX, 0) == 0) return;
  } else if (close_range(3, static_cast<unsigned>(keep_fd) - 1, 0) == 0 &&
             close_range(static_cast<unsigned>(keep_fd) + 1, UINT_MAX, 0) == 0) {
    fcntl(keep_fd, F_SETFD, 0);
    return;
  }
  // A kernel without close_range: the descriptors a test can plausibly hold.
  for (int fd = 3; fd < 4096; ++fd) {
    if (fd != keep_fd) close(fd);
  }
  if (keep_fd >= 0) fcntl(keep_fd, F_SETFD, 0);
}

// Forks and execs; in the child, stdin is /dev/null, stdout goes to `out_fd` and stderr to `err_fd` (/dev/null
// when -1). The child leads a process group of its own, set on both sides so that it exists before any signal.
pid_t Spawn(std::vector<std::string> argv, const Env& env, const std::string& cwd, int out_fd, int err_fd,
            int keep_fd) {
  if (argv.empty()) return -1;
  std::vector<std::string> envs = MergedEnvironment(env);
  std::vector<char*> argp = Pointers(argv);
  std::vector<char*> envp = Pointers(envs);
  const pid_t pid = fork();
  if (pid == 0) {
    // Child: only async-signal-safe calls from here on.
    setpgid(0, 0);
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(out_fd >= 0 ? out_fd : null_fd, 1);
    dup2(err_fd >= 0 ? err_fd : null_fd, 2);
    CloseOthers(keep_fd);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execvpe(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  if (pid > 0) setpgid(pid, pid);
  return pid;
}

}  // namespace

std::vector<std::string> MergedEnvironment(const Env& changes) {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (changes.count(entry.substr(0, entry.find('='))) == 0) out.push_back(entry);
  }
  for (const auto& [name, value] : changes) {
    if (!value.empty()) out.push_back(name + "=" + value);
  }
  return out;
}

Child::Child(Child&& other) noexcept : pid_(other.pid_), status_(other.status_), signalled_(other.signalled_) {
  other.pid_ = -1;
}

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    Kill();
    pid_ = other.pid_;
    status_ = other.status_;
    signalled_ = other.signalled_;
    other.pid_ = -1;
  }
  return *this;
}

Child::~Child() {
  Kill();
  if (pid_ > 0) kill(-pid_, SIGKILL);  // whatever the child left in its group (it may have ended before them)
}

Child Child::Start(const std::vector<std::string>& argv, const Env& env, const std::string& cwd,
                   const std::string& log_path, int keep_fd) {
  const int log_fd = log_path.empty() ? -1 : open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Child child;
  child.pid_ = Spawn(argv, env, cwd, log_fd, log_fd, keep_fd);
  if (log_fd >= 0) close(log_fd);
  return child;
}

bool Child::Running() {
  if (pid_ <= 0 || status_) return false;
  int raw = 0;
  const pid_t r = waitpid(pid_, &raw, WNOHANG);
  if (r == pid_) {
    status_ = DecodeStatus(raw);
    signalled_ = WIFSIGNALED(raw);
    return false;
  }
  return r == 0;
}

std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
  WaitFor([this] { return !Running(); }, timeout, std::chrono::milliseconds(10));
  return status_;
}

void Child::Kill() {
  if (pid_ <= 0 || !Running()) return;
  kill(-pid_, SIGTERM);
  if (!Wait(std::chrono::seconds(3))) {
    kill(-pid_, SIGKILL);
    Wait(std::chrono::seconds(5));
  }
}

Output Run(const std::vector<std::string>& argv, const Env& env, std::chrono::milliseconds timeout,
           const std::string& cwd) {
  Output result;
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return result;
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return result;
  }
  const pid_t pid = Spawn(argv, env, cwd, out_pipe[1], err_pipe[1], -1);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (pid <= 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    return result;
  }
  // Both pipes are read until they close (the command and all it started have let go of them) or the deadline.
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  int open_pipes = 2;
  const auto deadline = Clock::now() + timeout;
  bool killed = false;
  while (open_pipes > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      kill(-pid, SIGKILL);
      killed = true;
      break;
    }
    const int r = poll(fds, 2, static_cast<int>(left));
    if (r < 0 && errno != EINTR) break;
    for (int i = 0; r > 0 && i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const auto& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }
  int raw = 0;
  // The pipes have closed: the command ends at once, or is killed if it lingers.
  if (!WaitFor([&] { return waitpid(pid, &raw, WNOHANG) == pid; }, std::chrono::seconds(5),
               std::chrono::milliseconds(5))) {
    kill(-pid, SIGKILL);
    waitpid(pid, &raw, 0);
    killed = true;
  }
  kill(-pid, SIGKILL);  // anything it left behind in its group
  result.status = killed ? -1 : DecodeStatus(raw);
  return result;
}

}  // namespace pellarin::test_support
