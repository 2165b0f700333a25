// The session bus the program may use: never one started for it. Qt's accessibility bridge asks libdbus for the
// session bus at start; with none in the environment libdbus autolaunches dbus-launch and a dbus-daemon for the
// X display, and they outlive the game.
#pragma once

#include <optional>
#include <string>

namespace pellarin {

// The value DBUS_SESSION_BUS_ADDRESS must take before the application object exists, given its current value
// (null when unset) and XDG_RUNTIME_DIR's. The address's autolaunch entries never stay: nothing when the
// session names a bus without them or the variable is unset and the user bus stands at $XDG_RUNTIME_DIR/bus
// (where libdbus looks by itself), so that accessibility reaches the session's bus; the address without its
// autolaunch entries; the user bus socket's address when the variable held autolaunch entries alone;
// otherwise "disabled:", an address libdbus cannot connect to and never autolaunches for.
std::optional<std::string> SessionBusOverride(const char* bus_address, const char* runtime_dir);

// Applies SessionBusOverride to the program's own environment.
void KeepTheSessionBusFromBeingStarted();

}  // namespace pellarin
