// The tools' and the tests' libjpeg error manager: fatal errors jump back with their message.
#include "jpeg_errors.h"

namespace pellarin::data {
namespace {

void OnFatal(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings and traces are not wanted

}  // namespace

jpeg_error_mgr* UseErrorManager(JpegErrorManager& err) {
  jpeg_error_mgr* pub = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnFatal;
  err.pub.emit_message = OnMessage;
  err.message[0] = '\0';
  return pub;
}

}  // namespace pellarin::data
