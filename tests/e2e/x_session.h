// A headless X session for the end-to-end tests: Xvfb on a display of its own, openbox, and xdotool/import to drive it.
#pragma once

#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process.h"

namespace e2e {

// Absolute position and size of a window on the screen.
struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class XSession {
 public:
  // Starts Xvfb (it picks a free display number itself) and openbox, and waits until both are up.
  // `dir` receives their logs. Fails the calling test and returns null when the session cannot start.
  static std::unique_ptr<XSession> Start(const std::string& dir);
  ~XSession();

  const std::string& Display() const { return display_; }
  // The environment for a client of this session.
  Env ClientEnv() const;

  // Visible windows whose name matches the (case-insensitive) regular expression.
  std::vector<std::string> Windows(const std::string& name_regex) const;
  // The one visible window of that name, waited for up to `timeout`.
  std::optional<std::string> WaitWindow(const std::string& name_regex,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  std::optional<WindowGeometry> Geometry(const std::string& window) const;

  // Input through the X server's test extension, as a user would give it.
  void Click(const std::string& window, int x, int y, int button = 1) const;
  void Press(const std::string& window, int x, int y) const;
  void MoveAndRelease(const std::string& window, int x, int y) const;
  void Activate(const std::string& window) const;
  // Moves a window's frame so that its top-left corner is at (x, y) on the screen.
  void Move(const std::string& window, int x, int y) const;
  // Activates the window and types the key chord (xdotool names: "alt+c", "Return", "space").
  void Key(const std::string& window, const std::string& keys) const;

  // The window's contents, pixel for pixel (null image on failure). Written to `dir` when it is given.
  QImage Shot(const std::string& window, const std::string& save_as = "") const;

 private:
  XSession() = default;
  Output Xdotool(const std::vector<std::string>& args) const;

  std::string dir_;
  std::string display_;
  Child xvfb_;
  Child wm_;
};

}  // namespace e2e
