// libjpeg's errors as a jump back to the caller, with nothing written to stderr.
#include "runtime/jpeg_errors.h"

namespace tarvek {

namespace {

void jumpBack(j_common_ptr info)
{
  std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1);
}

void stayQuiet(j_common_ptr) {}

} // namespace

jpeg_error_mgr* jumpOnJpegErrors(JpegErrorJump& errors)
{
  jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jumpBack;
  errors.manager.output_message = stayQuiet;
  return &errors.manager;
}

} // namespace tarvek
