// What the soak tests watch for growth: resident memory, open file descriptors, live QObjects and QTimers.
#pragma once

#include <cstddef>

namespace soak {

// Memory in use in KiB: the resident set (/proc/self/statm); in an AddressSanitizer build, whose quarantine keeps
// freed blocks resident, the bytes the allocator holds for live blocks instead.
long ResidentKiB();
// Entries of /proc/self/fd.
int OpenFileDescriptors();
// QObjects reachable from the application object and every top-level widget, how many of them are QTimers, and
// the timers registered with the event dispatcher for all of them.
struct ObjectCount {
  std::size_t objects = 0;
  std::size_t qtimers = 0;
  std::size_t timers = 0;
};
ObjectCount CountObjects();
// Distinct running timers, as (receiver, timer id) pairs whose timer events arrive while the event loop runs for
// `wall_ms` milliseconds: also counts timers that belong to no object tree (a QTimer member, a QBasicTimer).
std::size_t RunningTimers(int wall_ms);

}  // namespace soak
