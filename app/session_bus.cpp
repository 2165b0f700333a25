// The session bus check: an address in the environment, or the user bus socket, or no bus at all.
#include "session_bus.h"

#include <sys/stat.h>

#include <cstdlib>

namespace pellarin {

std::optional<std::string> SessionBusOverride(const char* bus_address, const char* runtime_dir) {
  if (bus_address != nullptr && *bus_address != '\0') return std::nullopt;  // libdbus treats "" as unset
  if (runtime_dir != nullptr && *runtime_dir == '/') {
    struct stat st {};
    const std::string socket = std::string(runtime_dir) + "/bus";
    if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return std::nullopt;
  }
  return std::string("disabled:");
}

void KeepTheSessionBusFromBeingStarted() {
  if (const auto address = SessionBusOverride(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR")))
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
}

}  // namespace pellarin
