// jpeg::ErrorManager: fatal errors and stops jump back with libjpeg's code and words; warnings by the rule chosen.
#include "error_manager.h"

// jerror.h after jpeglib.h: its list of codes depends on jpeglib.h's configuration.
#include <jerror.h>

namespace jpeg {
namespace {

[[noreturn]] void OnErrorExit(j_common_ptr cinfo) { StopWith(cinfo, Stop::kLibrary); }

void OnEmitMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0 && err->warnings == WarningRule::kDataLossStops && LosesData(cinfo->err->msg_code))
    StopWith(cinfo, Stop::kDataLost);
}  // traces, and the warnings the rule lets pass, are dropped

void OnOutputMessage(j_common_ptr) {}  // nothing is printed

}  // namespace

jpeg_error_mgr* UseErrorManager(ErrorManager& err, WarningRule warnings) {
  jpeg_error_mgr* pub = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnErrorExit;
  err.pub.emit_message = OnEmitMessage;
  err.pub.output_message = OnOutputMessage;
  err.stop = Stop::kNone;
  err.warnings = warnings;
  err.code = 0;
  err.message[0] = '\0';
  return pub;
}

void StopWith(j_common_ptr cinfo, Stop stop) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  err->stop = stop;
  err->code = cinfo->err->msg_code;
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

bool LosesData(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_TOO_MUCH_DATA:
      return true;
    default:
      return false;
  }
}

}  // namespace jpeg
