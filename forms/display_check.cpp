// DisplayProblem: whether the X display that Qt's xcb platform would open answers, asked before the application exists.
#include "display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace forms {

namespace {

// True when Qt will use its xcb platform: no platform named on the command line or in QT_QPA_PLATFORM,
// or exactly "xcb" there. Another platform (offscreen in tests, wayland, a fallback list) is left to Qt.
bool UsesXcb(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    if (arg == "-platform" || arg == "--platform" || arg.starts_with("-platform=") || arg.starts_with("--platform="))
      return false;
  }
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') return std::string_view(platform) == "xcb";
  // Unset: xcb is this build's default, but in a Wayland session Qt may take its wayland plugin instead.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return wayland == nullptr || *wayland == '\0';
}

}  // namespace

std::string DisplayProblem(int argc, const char* const* argv) {
  if (!UsesXcb(argc, argv)) return {};
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    return "no display to open: DISPLAY is not set. Pellarin needs a graphical desktop (an X11 display).";
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection);  // also frees a connection that failed
  if (error == 0) return {};
  return std::string("cannot open the display \"") + display +
         "\": no X server there takes the connection. Pellarin needs a graphical desktop (an X11 display).";
}

}  // namespace forms
