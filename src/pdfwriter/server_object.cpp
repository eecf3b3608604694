// The state the library's objects share, namely the server's live count and
// each thread's last error, with the two exports that hand that error out
// and free the strings the objects return.

#include "pdfwriter/server_object.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace quillet {
namespace {

// The last failure of the calling thread, as error info would hold it.
struct ErrorInfo {
  bool set = false;
  std::string description;
  GUID source{};
  GUID iid{};
};

thread_local ErrorInfo t_error;

} // namespace

std::atomic<long>& serverReferences()
{
  static std::atomic<long> count{0};
  return count;
}

HRESULT raise(HRESULT hr, const GUID& source, const GUID& iid, std::string description)
{
  t_error.set = true;
  t_error.description = std::move(description);
  t_error.source = source;
  t_error.iid = iid;
  return hr;
}

char* copyString(const std::string& text)
{
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out)
    std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

} // namespace quillet

using namespace quillet;

QUILLET_EXPORT void QuilletFreeString(char* text)
{
  std::free(text);
}

QUILLET_EXPORT HRESULT QuilletGetErrorDescription(char** description, GUID* source, GUID* iid)
{
  if (description)
    *description = t_error.set ? copyString(t_error.description) : nullptr;
  if (source)
    *source = t_error.source;
  if (iid)
    *iid = t_error.iid;
  return t_error.set ? S_OK : S_FALSE;
}
