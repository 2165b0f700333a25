// The program's start-up sequence: title, icon, the four windows in order, the tile set, the event loop, the exit code.
#pragma once

#include "application.h"

namespace pellarin {

// Runs the program on an application object that has just been made: prepares it, titles it
// "Pellarin", creates the main, end-of-game, help and About windows in this order (only the main window shows itself), loads the
// tile set and the first game, and runs the event loop. Returns 0 once the main window has been
// closed. An error raised during start-up is shown in the "Application Error" box, and 1 is
// returned once the box has been dismissed; the event loop never runs then.
int RunPellarin(forms::TApplication& application);

// The start-up steps alone, before the event loop: everything RunPellarin does up to the first game on
// the board. An error raised on the way is passed on.
void StartUp(forms::TApplication& application);

}  // namespace pellarin
