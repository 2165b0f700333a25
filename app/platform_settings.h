// The Qt platform settings the program chooses for itself before the application object exists.
#pragma once

namespace pellarin {

// Sets, in the program's own environment, what Qt reads when the application object is made:
// - QT_XCB_NO_MITSHM=1 unless the player has set it: plain X images, no shared-memory round trip after a
//   repaint (where the overlay's clip is not played from the X server, it costs a third less idle CPU);
// - QT_IM_MODULE=none: no input method is loaded, neither the default compose module (a plugin, and the
//   locale's compose table read at every start) nor a session's ibus or fcitx. The game has no text to type:
//   its only line edits are read-only.
void ChoosePlatformSettings();

}  // namespace pellarin
