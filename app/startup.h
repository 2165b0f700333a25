// Project1's start-up sequence: title, icon, the four windows in order, the tile set, the event loop, the exit code.
#pragma once

#include "application.h"

namespace pellarin {

// Runs the program on an application object that has just been made: prepares it, titles it
// "Pellarin", creates Form1, Win, Help and AboutBox in this order (only Form1 shows itself), loads the
// tile set and the first game, and runs the event loop. Returns 0 once the main window has been
// closed. An error raised during start-up is shown in the "Application Error" box, and 1 is
// returned once the box has been dismissed; the event loop never runs then.
int Project1(forms::TApplication& application);

// The start-up steps alone, before the event loop: everything Project1 does up to the first game on
// the board. An error raised on the way is passed on.
void StartUp(forms::TApplication& application);

}  // namespace pellarin
