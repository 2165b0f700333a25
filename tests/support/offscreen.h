// Qt's offscreen platform for in-process tests and benchmarks: choosing it, and quieting its notes on stacking.
#pragma once

namespace pellarin::test_support {

// Puts Qt on the offscreen platform unless QT_QPA_PLATFORM names another. Call before the application object.
void UseOffscreenPlatform();

// Drops the offscreen platform's "This plugin does not support ..." notes (it cannot raise or stack windows and
// says so each time a window is brought to the front); every other message goes on as before.
void QuietOffscreenNotes();

}  // namespace pellarin::test_support
