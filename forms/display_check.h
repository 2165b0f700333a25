// DisplayProblem: asked before the application object is made, so that a start without a display ends cleanly.
#pragma once

#include <string>

namespace forms {

// Qt ends the process with abort() when the platform it must use has no plugin, or when its xcb or wayland
// platform cannot reach the display server. This asks first, before the application object exists, and picks
// the platform:
//   - with no platform named (on the command line as -platform, or in QT_QPA_PLATFORM), a session with
//     WAYLAND_DISPLAY set uses Wayland when its compositor answers and the wayland plugin is there, else
//     X11 when DISPLAY answers; a session with only DISPLAY uses X11. The choice is written to
//     QT_QPA_PLATFORM, so Qt takes the same one.
//   - a platform named (one name or a list such as "wayland;xcb") is checked name by name: xcb and wayland
//     must answer and have their plugin; another platform (offscreen in tests) is left to Qt.
// Returns what is wrong in one line of words, or an empty string when a platform was found. argv is the
// program's command line, where Qt also reads -platform.
std::string DisplayProblem(int argc, const char* const* argv);

}  // namespace forms
