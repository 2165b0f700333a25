// DisplayProblem: asked before the application object is made, so that a start without a display ends cleanly.
#pragma once

#include <string>

namespace forms {

// Qt ends the process with abort() when its xcb platform cannot reach the X server. This asks first: for a
// start that would use xcb (see display_check.cpp), it connects to $DISPLAY once and returns what is wrong
// in words, or an empty string when the display answers or another platform is in use. argv is the
// program's command line, where Qt also reads -platform.
std::string DisplayProblem(int argc, const char* const* argv);

}  // namespace forms
