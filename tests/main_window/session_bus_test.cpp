// The session bus decision made before the application object exists: keep the session's bus, or disable one.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "session_bus.h"

namespace {

using pellarin::SessionBusOverride;

// A runtime directory holding `bus` as a listening Unix socket, or as a plain file.
class RuntimeDir {
 public:
  explicit RuntimeDir(bool socket) {
    const std::string path = Path() + "/bus";
    if (!socket) {
      std::ofstream(path) << "not a socket";
      return;
    }
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  ~RuntimeDir() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string Path() const { return dir_.path().toStdString(); }

 private:
  QTemporaryDir dir_;
  int fd_ = -1;
};

TEST(SessionBus, IsLeftAloneWhenTheSessionNamesOne) {
  EXPECT_EQ(SessionBusOverride("unix:path=/run/user/1000/bus", nullptr), std::nullopt);
  EXPECT_EQ(SessionBusOverride("unix:path=/tmp/x", "/nonexistent"), std::nullopt);
}

TEST(SessionBus, IsLeftToLibdbusWhenTheUserBusSocketStands) {
  const RuntimeDir runtime(true);
  EXPECT_EQ(SessionBusOverride(nullptr, runtime.Path().c_str()), std::nullopt);
  EXPECT_EQ(SessionBusOverride("", runtime.Path().c_str()), std::nullopt);
}

TEST(SessionBus, IsDisabledWhenNoneIsReachable) {
  const RuntimeDir file(false);
  for (const char* address : {static_cast<const char*>(nullptr), ""}) {
    EXPECT_EQ(SessionBusOverride(address, nullptr), "disabled:");
    EXPECT_EQ(SessionBusOverride(address, ""), "disabled:");
    EXPECT_EQ(SessionBusOverride(address, "/nonexistent"), "disabled:");
    EXPECT_EQ(SessionBusOverride(address, file.Path().c_str()), "disabled:") << "bus is a plain file";
    EXPECT_EQ(SessionBusOverride(address, "relative/dir"), "disabled:");
  }
}

// An autolaunch entry that libdbus reaches starts dbus-launch and a dbus-daemon: such entries never stay.
struct AutolaunchCase {
  const char* address;
  const char* without_socket;  // the override with no user bus socket
  const char* with_socket;     // with one; "SOCKET" stands for its address; null: left alone
};

TEST(SessionBus, AutolaunchEntriesNeverStay) {
  const RuntimeDir runtime(true);
  const std::string socket = "unix:path=" + runtime.Path() + "/bus";
  const AutolaunchCase cases[] = {
      {"autolaunch:", "disabled:", "SOCKET"},
      {"autolaunch:scope=*user", "disabled:", "SOCKET"},
      {"autolaunch:;autolaunch:scope=x;", "disabled:", "SOCKET"},
      {"unix:path=/tmp/x;autolaunch:", "unix:path=/tmp/x", "unix:path=/tmp/x"},
      {"autolaunch:;unix:abstract=/tmp/dbus-1", "unix:abstract=/tmp/dbus-1", "unix:abstract=/tmp/dbus-1"},
      {"unix:path=/tmp/autolaunch:", nullptr, nullptr},  // the word in a value is no autolaunch entry
  };
  for (const AutolaunchCase& c : cases) {
    const auto expect = [&](const char* want) -> std::optional<std::string> {
      if (want == nullptr) return std::nullopt;
      return std::string(want) == "SOCKET" ? socket : std::string(want);
    };
    EXPECT_EQ(SessionBusOverride(c.address, nullptr), expect(c.without_socket)) << c.address;
    EXPECT_EQ(SessionBusOverride(c.address, runtime.Path().c_str()), expect(c.with_socket)) << c.address;
  }
}

}  // namespace
