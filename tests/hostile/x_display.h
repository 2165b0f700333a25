// A private X server (Xvfb, which picks its own display number) with openbox, and xdotool to find and key windows.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "child.h"

namespace hostile {

class XDisplay {
 public:
  // Starts Xvfb and openbox and waits until the window manager runs; null when that fails (the reason in `why`).
  static std::unique_ptr<XDisplay> Start(const std::string& log_dir, std::string& why);

  const std::string& Name() const { return name_; }
  // The environment a client of this display gets.
  Env ClientEnv() const;
  // The id of a visible window whose name matches the regular expression, if there is one.
  std::optional<std::string> FindWindow(const std::string& name_regex) const;
  // Activates the window and types the keys there through XTEST (xdotool key names).
  bool Key(const std::string& window, const std::string& keys) const;

 private:
  XDisplay() = default;
  std::string name_;
  std::unique_ptr<Child> xvfb_;
  std::unique_ptr<Child> wm_;
};

}  // namespace hostile
