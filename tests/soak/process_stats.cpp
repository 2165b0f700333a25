// Reads resident memory and open descriptors from /proc, and counts the live QObjects and QTimers of the program.
#include "process_stats.h"

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define PELLARIN_ASAN 1
#include <cstddef>
// From the sanitizer runtime's allocator interface (its header does not come with every compiler's packages).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#define PELLARIN_ASAN 0
#endif

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

namespace soak {

// Four gauges that keep no state between calls, so growth shows when one is read before and after
// some work. Memory and descriptors are read from the process itself, while objects and timers
// come from Qt and need a live application object. RunningTimers is the one that takes time,
// because it runs the event loop to catch timers as they fire.
long ResidentKiB() {
#if PELLARIN_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#endif
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int OpenFileDescriptors() {
  int n = 0;
  // The iterator's own open directory is among the entries, which adds the same one to every call
  // and cancels out in a difference.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

ObjectCount CountObjects() {
  ObjectCount count;
  auto add = [&count](const QObject* root) {
    const auto all = root->findChildren<QObject*>();
    // findChildren searches the whole tree below the root but leaves out the root itself, hence
    // the + 1.
    count.objects += static_cast<std::size_t>(all.size()) + 1;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    count.timers += static_cast<std::size_t>(dispatcher->registeredTimers(const_cast<QObject*>(root)).size());
    for (const QObject* o : all) {
      count.qtimers += qobject_cast<const QTimer*>(o) != nullptr ? 1 : 0;
      count.timers += static_cast<std::size_t>(dispatcher->registeredTimers(const_cast<QObject*>(o)).size());
    }
  };
  add(QCoreApplication::instance());
  for (const QWidget* w : QApplication::topLevelWidgets()) add(w);
  return count;
}

namespace {

class TimerWatch : public QObject {
 public:
  std::set<std::pair<const QObject*, int>> seen;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    // A repeating timer stays one entry in the set however often it fires.
    if (event->type() == QEvent::Timer) seen.emplace(receiver, static_cast<QTimerEvent*>(event)->timerId());
    return false;
  }
};

}  // namespace

std::size_t RunningTimers(int wall_ms) {
  TimerWatch watch;
  QCoreApplication::instance()->installEventFilter(&watch);
  // A timer whose interval outlasts wall_ms may not fire in this time and is then not counted.
  QTest::qWait(wall_ms);
  QCoreApplication::instance()->removeEventFilter(&watch);
  return watch.seen.size();
}

}  // namespace soak
