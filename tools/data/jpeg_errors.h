// libjpeg's error manager for the tools and the tests' reference decoder: a fatal error jumps back, never exits.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace pellarin::data {

// Fill in with UseErrorManager, then `if (setjmp(err.jump)) { ...destroy..., err.message says why }`: a
// fatal error formats its message and longjmps there; warnings and traces are dropped. Only plain C
// objects may live in the frame that calls setjmp, so that the jump skips no destructor.
struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Sets up `err` and returns what goes into the libjpeg object's `err`.
jpeg_error_mgr* UseErrorManager(JpegErrorManager& err);

}  // namespace pellarin::data
