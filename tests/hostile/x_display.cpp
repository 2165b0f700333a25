// Xvfb with -displayfd, openbox, and the xdotool calls the hostile-file tests need.
#include "x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace hostile {

// Brings up a private X server with a window manager and drives windows on it through command-line
// tools. Start reads the display number from a pipe, builds the name from it, then launches
// openbox and polls until it has announced itself; on failure it puts the reason in why and
// returns null. The other methods run xdotool against that display through ClientEnv.
std::unique_ptr<XDisplay> XDisplay::Start(const std::string& log_dir, std::string& why) {
  std::unique_ptr<XDisplay> x(new XDisplay());
  int fds[2];
  if (pipe(fds) != 0) {
    why = "pipe failed";
    return nullptr;
  }
  x->xvfb_ = std::make_unique<Child>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"},
      Env{}, "", log_dir + "/xvfb.log", fds[1]);
  // With the parent's write end closed, an Xvfb that dies early ends the read loop by end of file.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // Ten seconds are allowed per byte, not in total; "99" and a newline give the name ":99".
  while (poll(&p, 1, 10000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    why = "Xvfb did not start (is the xvfb package installed?)";
    return nullptr;
  }
  x->name_ = ":" + number;
  x->wm_ = std::make_unique<Child>(std::vector<std::string>{"openbox"}, x->ClientEnv(), "", log_dir + "/openbox.log");
  for (int i = 0; i < 200; ++i) {
    if (Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, x->ClientEnv())
            .value_or("")
            .find("window id") != std::string::npos)
      return x;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  why = "openbox did not start";
  return nullptr;
}

Env XDisplay::ClientEnv() const {
  // The empty WAYLAND_DISPLAY removes the variable from the client's environment.
  return Env{{"DISPLAY", name_}, {"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", ""}};
}

std::optional<std::string> XDisplay::FindWindow(const std::string& name_regex) const {
  const auto out = Run({"xdotool", "search", "--onlyvisible", "--name", name_regex}, ClientEnv());
  if (!out || out->empty()) return std::nullopt;
  return out->substr(0, out->find('\n'));
}

bool XDisplay::Key(const std::string& window, const std::string& keys) const {
  // --sync waits for the window to become active, so the timeout bounds a wait that might not end.
  return Run({"xdotool", "windowactivate", "--sync", window, "key", "--clearmodifiers", keys}, ClientEnv(),
             std::chrono::seconds(5))
      .has_value();
}

}  // namespace hostile
