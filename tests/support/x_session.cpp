// Xvfb with -displayfd and openbox for the tests, driven with xdotool and captured with ImageMagick's import.
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <sstream>

namespace pellarin::test_support {
namespace {

// Reads the display number that Xvfb writes to its -displayfd pipe once it takes connections.
std::optional<std::string> ReadDisplayNumber(int fd, std::chrono::milliseconds timeout) {
  std::string got;
  const auto deadline = Clock::now() + timeout;
  // Reads one byte at a time up to the newline, because a number without its newline may still be
  // incomplete: "9", "9", newline gives "99". The short poll slices let the deadline be checked
  // even when nothing arrives.
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // A slice that times out and a poll that fails, for example on a signal, are both simply tried
    // again until the deadline.
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) <= 0) return std::nullopt;  // Xvfb ended without a display
    if (c == '\n') return got.empty() ? std::nullopt : std::optional<std::string>(got);
    got += c;
  }
  return std::nullopt;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Blank lines are dropped, so empty output gives an empty list, which FindWindow takes as no
    // match.
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

}  // namespace

std::unique_ptr<XSession> XSession::Start(const std::string& dir, std::string& why) {
  std::unique_ptr<XSession> s(new XSession);
  s->dir_ = dir;
  int fds[2];
  // Close-on-exec keeps both pipe ends from leaking into other programs; the write end's number
  // goes to Child::Start separately, besides being named in Xvfb's arguments.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    why = "pipe2 failed";
    return nullptr;
  }
  s->xvfb_ = Child::Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten",
                           "tcp", "-noreset"},
                          {}, "", dir + "/xvfb.log", fds[1]);
  // Our copy of the write end must go before reading. While it stayed open, an Xvfb that died
  // early would never show as end of file, and the read would wait out the full 30 seconds.
  close(fds[1]);
  const auto number = ReadDisplayNumber(fds[0], std::chrono::seconds(30));
  close(fds[0]);
  if (!number) {
    why = "Xvfb did not start (is it installed? scripts/install-deps); log in " + dir + "/xvfb.log";
    return nullptr;
  }
  // Must be set before openbox starts, since ClientEnv() builds DISPLAY from it: the number 5
  // becomes ":5".
  s->display_ = ":" + *number;

  // Openbox runs its start-up command once it manages windows; a client mapped before that may be
  // missed, and would then never be shown.
  const std::string ready = dir + "/openbox-ready";
  s->wm_ = Child::Start({"openbox", "--sm-disable", "--startup", "touch " + ready}, s->ClientEnv(), "",
                        dir + "/openbox.log");
  // The file's existence is the whole signal, so the folder must not hold an openbox-ready from an
  // earlier session, which would end the wait at once.
  if (!WaitFor([&] { return access(ready.c_str(), F_OK) == 0; }, std::chrono::seconds(30))) {
    why = "openbox did not start; log in " + dir + "/openbox.log";
    return nullptr;
  }
  return s;
}

XSession::~XSession() {
  // Openbox is a client of Xvfb, so it goes first, while its server is still there.
  wm_.Kill();
  xvfb_.Kill();
}

Env XSession::ClientEnv() const {
  return {{"DISPLAY", display_}, {"QT_QPA_PLATFORM", "xcb"}, {"XAUTHORITY", ""}, {"WAYLAND_DISPLAY", ""},
          {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}, {"QT_ACCESSIBILITY", "0"}};
}

Output XSession::Xdotool(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return Run(argv, ClientEnv(), std::chrono::seconds(15));
}

std::vector<std::string> XSession::Windows(const std::string& name_regex) const {
  // The exit status is not looked at: a search that prints no window ids gives an empty list,
  // whatever the cause.
  return Lines(Xdotool({"search", "--onlyvisible", "--name", name_regex}).out);
}

std::optional<std::string> XSession::FindWindow(const std::string& name_regex) const {
  const auto found = Windows(name_regex);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::optional<std::string> XSession::WaitWindow(const std::string& name_regex, std::chrono::milliseconds timeout) const {
  std::optional<std::string> found;
  WaitFor(
      [&] {
        const auto w = Windows(name_regex);
        // Only a single match counts. With two matching windows the wait goes on, and if that
        // lasts until the timeout the result is empty, where FindWindow would return the first.
        if (w.size() == 1) found = w.front();
        return found.has_value();
      },
      timeout, std::chrono::milliseconds(100));
  return found;
}

std::optional<WindowGeometry> XSession::Geometry(const std::string& window) const {
  const Output o = Run({"xwininfo", "-id", window}, ClientEnv(), std::chrono::seconds(10));
  if (o.status != 0) return std::nullopt;
  WindowGeometry g;
  int found = 0;
  for (const auto& line : Lines(o.out)) {
    // Tries one label on the current line and counts a hit. stoi skips the blanks after the colon,
    // so "  Width: 105" stores 105; the match is case-sensitive, so "Border width:" is not taken
    // for the width.
    auto value = [&](const char* key, int& out) {
      const auto at = line.find(key);
      if (at == std::string::npos) return;
      out = std::stoi(line.substr(at + std::string(key).size()));
      ++found;
    };
    value("Absolute upper-left X:", g.x);
    value("Absolute upper-left Y:", g.y);
    value("Width:", g.width);
    value("Height:", g.height);
  }
  // Four hits mean that every field was filled; with fewer, a default 0 could pass for a real
  // position or size.
  if (found != 4) return std::nullopt;
  return g;
}

bool XSession::Click(const std::string& window, int x, int y, int button) const {
  // xdotool runs the chained commands in one process; the short sleep gives the client time to
  // handle the pointer's arrival before the click.
  return Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "sleep", "0.05", "click",
                  std::to_string(button)})
             .status == 0;
}

// Leaves button 1 held down, so that a test can look at the state in mid-drag; MoveAndRelease ends
// the drag.
bool XSession::Press(const std::string& window, int x, int y) const {
  return Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "sleep", "0.2", "mousedown",
                  "1"})
             .status == 0;
}

bool XSession::MoveAndRelease(const std::string& window, int x, int y) const {
  return Xdotool({"sleep", "0.2", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "sleep",
                  "0.2", "mouseup", "1"})
             .status == 0;
}

bool XSession::Activate(const std::string& window) const {
  return Xdotool({"windowactivate", "--sync", window}).status == 0;
}

bool XSession::Move(const std::string& window, int x, int y) const {
  return Xdotool({"windowmove", "--sync", window, std::to_string(x), std::to_string(y)}).status == 0;
}

bool XSession::Key(const std::string& window, const std::string& keys) const {
  // On a loaded machine the window manager can take its time to hand a window the focus, and windowactivate
  // can give up first: ask until the window is the active one, so that the keys never go to another window.
  const bool active = WaitFor(
      [&] {
        Xdotool({"windowactivate", "--sync", window});
        const auto now = Lines(Xdotool({"getactivewindow"}).out);
        return !now.empty() && now.front() == window;
      },
      std::chrono::seconds(20), std::chrono::milliseconds(200));
  if (!active) return false;
  return Xdotool({"sleep", "0.1", "key", "--clearmodifiers", keys}).status == 0;
}

QImage XSession::Shot(const std::string& window, const std::string& save_as) const {
  // Shared by all sessions in the process, so numbered shots do not overwrite each other even when
  // two sessions use one folder.
  static std::atomic<int> counter{0};
  const std::string path = dir_ + "/" + (save_as.empty() ? "shot-" + std::to_string(counter++) : save_as) + ".png";
  const Output o = Run({"import", "-silent", "-window", window, "png:" + path}, ClientEnv(), std::chrono::seconds(15));
  if (o.status != 0) return {};
  // A file that Qt cannot read gives a null image, and converting that stays null, so callers have
  // one failure to test for.
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

}  // namespace pellarin::test_support
