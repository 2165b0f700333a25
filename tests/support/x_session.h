// A private headless X session for the tests: Xvfb on a display of its own with openbox, driven with xdotool.
#pragma once

#include <QImage>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace pellarin::test_support {

// Absolute position and size of a window on the screen.
struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class XSession {
 public:
  // Starts Xvfb (it picks a free display number itself) and openbox, and waits until openbox manages windows.
  // `dir` receives their logs (xvfb.log, openbox.log) and the screenshots. Null when the session cannot start,
  // with the reason in `why`.
  static std::unique_ptr<XSession> Start(const std::string& dir, std::string& why);
  ~XSession();

  const std::string& Display() const { return display_; }
  // The environment for a client of this session only: its display, the xcb platform, no other display's
  // authority, no session bus, no accessibility bridge. Tests that need one of these override it.
  Env ClientEnv() const;

  // Visible windows whose name matches the (case-insensitive) regular expression.
  std::vector<std::string> Windows(const std::string& name_regex) const;
  // The first of them, if there is one.
  std::optional<std::string> FindWindow(const std::string& name_regex) const;
  // The one visible window of that name, waited for up to `timeout`.
  std::optional<std::string> WaitWindow(const std::string& name_regex,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  std::optional<WindowGeometry> Geometry(const std::string& window) const;

  // Input through the X server's test extension, as a user would give it; each says whether xdotool ran.
  bool Click(const std::string& window, int x, int y, int button = 1) const;
  bool Press(const std::string& window, int x, int y) const;
  bool MoveAndRelease(const std::string& window, int x, int y) const;
  bool Activate(const std::string& window) const;
  // Moves a window's frame so that its top-left corner is at (x, y) on the screen.
  bool Move(const std::string& window, int x, int y) const;
  // Activates the window and types the key chord (xdotool names: "alt+c", "Return", "space").
  bool Key(const std::string& window, const std::string& keys) const;

  // The window's contents, pixel for pixel, as Format_RGB32 (null image on failure), kept in the session's
  // folder as `save_as`.png (a numbered name when empty).
  QImage Shot(const std::string& window, const std::string& save_as = "") const;

 private:
  XSession() = default;
  Output Xdotool(const std::vector<std::string>& args) const;

  std::string dir_;
  std::string display_;
  Child xvfb_;
  Child wm_;
};

}  // namespace pellarin::test_support
