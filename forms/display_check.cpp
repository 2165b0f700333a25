// DisplayProblem: which platform Qt will use (Wayland, X11), whether its display answers and its plugin is there, asked before the application exists.
#include "display_check.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <xcb/xcb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace forms {

namespace {

const char kNeedsADesktop[] = " Pellarin needs a graphical desktop (a Wayland or an X11 session).";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The folders Qt looks in for a platform plugin, in its order: QT_QPA_PLATFORM_PLUGIN_PATH itself, then
// "platforms" under each library path (QT_PLUGIN_PATH, Qt's own plugin folder, the program's folder).
QStringList PlatformPluginFolders() {
  QStringList folders;
  if (const std::string own = Env("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.empty()) folders << QString::fromLocal8Bit(own);
  QStringList library_paths;
  for (const QString& p : QString::fromLocal8Bit(Env("QT_PLUGIN_PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts))
    library_paths << p;
  library_paths << QLibraryInfo::path(QLibraryInfo::PluginsPath);
  library_paths << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
  for (const QString& p : library_paths) folders << p + QStringLiteral("/platforms");
  return folders;
}

// True when a platform plugin whose keys include `name` lies in one of Qt's folders, as its plugin loader
// would find it (by the keys in the plugin's metadata, read without loading it).
bool HasPlatformPlugin(const std::string& name) {
  const QString key = QString::fromStdString(name);
  // The file names Qt gives its own plugins, found without reading any metadata.
  const QString usual = name == "wayland" ? QStringLiteral("libqwayland-generic.so") : "libq" + key + ".so";
  for (const QString& folder : PlatformPluginFolders()) {
    const QDir dir(folder);
    if (!dir.exists()) continue;
    if (dir.exists(usual)) return true;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files)) {
      const QPluginLoader loader(file.absoluteFilePath());
      const QJsonArray keys = loader.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
      for (const auto& k : keys)
        if (k.toString().compare(key, Qt::CaseInsensitive) == 0) return true;
    }
  }
  return false;
}

std::string MissingPlugin(const std::string& name, const char* package) {
  return "Qt's \"" + name + "\" platform plugin is not installed (Debian package " + package + ")";
}

// The X server that $DISPLAY names: empty when it takes a connection, else why not.
std::string XProblem() {
  const std::string display = Env("DISPLAY");
  if (display.empty()) return "DISPLAY is not set";
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection);  // also frees a connection that failed
  if (error != 0) return "cannot open the display \"" + display + "\": no X server there takes the connection";
  if (!HasPlatformPlugin("xcb")) return MissingPlugin("xcb", "qt6-base");
  return {};
}

// The compositor that $WAYLAND_DISPLAY names (a socket's name in $XDG_RUNTIME_DIR, or a path): empty when it
// takes a connection and Qt's wayland plugin is there, else why not. `platform` is the plugin asked for.
std::string WaylandProblem(const std::string& platform) {
  if (!HasPlatformPlugin(platform)) return MissingPlugin(platform, "qt6-wayland");
  // A compositor that started the program may hand it a connected socket instead of a name.
  if (!Env("WAYLAND_SOCKET").empty()) return {};
  std::string name = Env("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";  // libwayland's default
  std::string path = name;
  if (name.front() != '/') {
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.empty())
      return "cannot reach the Wayland compositor \"" + name + "\": XDG_RUNTIME_DIR is not set, so its socket cannot be found";
    path = runtime + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path)
    return "cannot reach the Wayland compositor at " + path + ": the path is too long for a socket";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::string("cannot make a socket to reach the Wayland compositor: ") + std::strerror(errno);
  const int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int error = errno;
  close(fd);
  if (result != 0)
    return "cannot reach the Wayland compositor at " + path + ": " +
           (error == ENOENT ? std::string("no such socket") : error == ECONNREFUSED ? std::string("no compositor listens there")
                                                                                     : std::string(std::strerror(error)));
  return {};
}

// One name of a platform list ("wayland:option" names the plugin "wayland"): empty when it can be used or is
// left to Qt, else why it cannot.
std::string PlatformProblem(const std::string& entry) {
  const std::string name = entry.substr(0, entry.find(':'));
  if (name == "xcb") return XProblem();
  if (name.starts_with("wayland")) return WaylandProblem(name);
  return {};
}

// The platform named on the command line (-platform NAME, -platform=NAME, also with two dashes), if any.
std::optional<std::string> CommandLinePlatform(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    for (std::string_view option : {"-platform", "--platform"}) {
      if (arg == option) return i + 1 < argc && argv[i + 1] != nullptr ? std::string(argv[i + 1]) : std::string();
      if (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=')
        return std::string(arg.substr(option.size() + 1));
    }
  }
  return std::nullopt;
}

// A list of platforms as Qt takes it ("wayland;xcb"): the first that can be used wins. Returns the problems
// of all when none can, joined into one line; the usable entry's index goes to `chosen`.
std::string FirstUsable(const std::vector<std::string>& entries, std::size_t& chosen) {
  std::string problems;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string problem = PlatformProblem(entries[i]);
    if (problem.empty()) {
      chosen = i;
      return {};
    }
    problems += (problems.empty() ? "" : "; and ") + problem;
  }
  return problems;
}

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    if (end > start) entries.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

}  // namespace

std::string DisplayProblem(int argc, const char* const* argv) {
  std::size_t chosen = 0;
  // A platform named by the player (the command line wins over the environment): checked as named.
  if (const auto named = CommandLinePlatform(argc, argv); named && !named->empty()) {
    const std::string problems = FirstUsable(SplitList(*named), chosen);
    return problems.empty() ? std::string() : "no display to open: " + problems + "." + kNeedsADesktop;
  }
  if (const std::string named = Env("QT_QPA_PLATFORM"); !named.empty()) {
    const std::vector<std::string> entries = SplitList(named);
    const std::string problems = FirstUsable(entries, chosen);
    if (!problems.empty()) return "no display to open: " + problems + "." + kNeedsADesktop;
    // Qt would try the list's names in its own way; give it the one that answers.
    if (entries.size() > 1) setenv("QT_QPA_PLATFORM", entries[chosen].c_str(), 1);
    return {};
  }
  // None named: a Wayland session's compositor first, then X11, as the session offers them.
  std::vector<std::string> offered;
  if (!Env("WAYLAND_DISPLAY").empty() || !Env("WAYLAND_SOCKET").empty()) offered.emplace_back("wayland");
  if (!Env("DISPLAY").empty() || offered.empty()) offered.emplace_back("xcb");
  const std::string problems = FirstUsable(offered, chosen);
  if (!problems.empty()) return "no display to open: " + problems + "." + kNeedsADesktop;
  setenv("QT_QPA_PLATFORM", offered[chosen].c_str(), 1);
  return {};
}

}  // namespace forms
