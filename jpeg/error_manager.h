// jpeg::ErrorManager: the one libjpeg error manager of the program: a fatal error, or a stop that a callback asks
// for, jumps back to the caller with its reason; it never exits and prints nothing.
#pragma once

#include <csetjmp>

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

namespace jpeg {

// Why a libjpeg call came back through the jump.
enum class Stop {
  kNone,
  kLibrary,        // libjpeg's own fatal error: `code` and `message` say which
  kDataLost,       // a warning after which libjpeg would go on with made-up data (WarningRule::kDataLossStops)
  kTooManyScans,   // the work monitor: a scan past JpegLimits::max_scans
  kTooManyBlocks,  // the work monitor: the blocks over all scans past JpegLimits::max_scan_blocks
};

// What libjpeg's warnings do: nothing (a file cut short decodes, its missing part filled in by libjpeg), or, for
// the warnings that lose data (LosesData), end the decode with Stop::kDataLost.
enum class WarningRule { kIgnored, kDataLossStops };

// Fill in with UseErrorManager, then `if (setjmp(err.jump)) { ...destroy..., err.stop says why }`. Only plain C
// objects may live in the frame that calls setjmp, so that the jump skips no destructor.
struct ErrorManager {
  jpeg_error_mgr pub;  // first member: libjpeg sees a jpeg_error_mgr*
  std::jmp_buf jump;
  Stop stop;
  WarningRule warnings;
  int code;                       // libjpeg's message code at the stop
  char message[JMSG_LENGTH_MAX];  // and its words
};

// Sets up `err` (no stop yet, no message) and returns what goes into the libjpeg object's `err`.
jpeg_error_mgr* UseErrorManager(ErrorManager& err, WarningRule warnings = WarningRule::kIgnored);

// Ends the libjpeg call in progress on the object `cinfo`, whose error manager is an ErrorManager: records `stop`
// with libjpeg's current message code and words, and jumps back.
[[noreturn]] void StopWith(j_common_ptr cinfo, Stop stop);

// The warnings after which libjpeg goes on with coefficients it made up: a file cut short, a scan that ends
// early, data it had to skip. The picture would be partly or wholly blank.
bool LosesData(int code);

}  // namespace jpeg
