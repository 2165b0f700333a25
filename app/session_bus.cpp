// The session bus check: an address in the environment (its autolaunch entries left out), or the user bus
// socket, or no bus at all.
#include "session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace pellarin {
namespace {

// The address list without its autolaunch entries: libdbus tries the entries in order, and an autolaunch
// entry that it reaches starts dbus-launch and a dbus-daemon, which outlive the game.
std::string WithoutAutolaunch(std::string_view addresses) {
  std::string kept;
  while (!addresses.empty()) {
    const std::size_t end = addresses.find(';');
    const std::string_view entry = addresses.substr(0, end);
    addresses = end == std::string_view::npos ? std::string_view() : addresses.substr(end + 1);
    if (entry.empty() || entry.substr(0, entry.find(':')) == "autolaunch") continue;
    if (!kept.empty()) kept += ';';
    kept += entry;
  }
  return kept;
}

}  // namespace

std::optional<std::string> SessionBusOverride(const char* bus_address, const char* runtime_dir) {
  if (bus_address != nullptr && *bus_address != '\0') {  // libdbus treats "" as unset
    const std::string kept = WithoutAutolaunch(bus_address);
    if (kept == bus_address) return std::nullopt;
    if (!kept.empty()) return kept;
  }
  if (runtime_dir != nullptr && *runtime_dir == '/') {
    struct stat st {};
    const std::string socket = std::string(runtime_dir) + "/bus";
    if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
      // libdbus looks there by itself when the variable is unset; an address of autolaunch entries alone is
      // unset for this purpose.
      if (bus_address == nullptr || *bus_address == '\0') return std::nullopt;
      return "unix:path=" + socket;
    }
  }
  return std::string("disabled:");
}

void KeepTheSessionBusFromBeingStarted() {
  if (const auto address = SessionBusOverride(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR")))
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
}

}  // namespace pellarin
