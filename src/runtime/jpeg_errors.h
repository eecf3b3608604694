// libjpeg's errors as a jump back to the caller, with nothing written to stderr.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tarvek {

// libjpeg reports an error by calling error_exit, which must not return; its
// own ends the process. This record's jumps back with longjmp to `jump`,
// which the function driving libjpeg sets with setjmp before its first call.
// That function holds only plain data across the jump, so no C++ object is
// skipped. Warnings and traces are written nowhere; libjpeg still counts the
// warnings.
//
// The record starts with libjpeg's manager, so a caller may keep it as the
// first member of a record of its own and reach that from the libjpeg
// object's err.
struct JpegErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Fills errors and returns the manager to set as the libjpeg object's err.
jpeg_error_mgr* jumpOnJpegErrors(JpegErrorJump& errors);

} // namespace tarvek
