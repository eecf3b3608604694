// The state the library's objects share, namely the server's live count and
// each thread's last error, with the two exports that hand that error out
// and free the strings the objects return.

#include "pdfwriter/server_object.h"

#include "pdfwriter/class_file.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace quillet {
namespace {

// The last failure of the calling thread, as error info would hold it:
// either a description, or when memory ran out the two fixed texts of one.
struct ErrorInfo {
  bool set = false;
  std::string description;
  const char* fixedCall = nullptr;
  const char* fixedReason = nullptr;
  GUID source{};
  GUID iid{};
};

thread_local ErrorInfo t_error;

HRESULT record(HRESULT hr, const GUID& source, const GUID& iid) noexcept
{
  t_error.set = true;
  t_error.source = source;
  t_error.iid = iid;
  return hr;
}

} // namespace

std::atomic<long>& serverReferences()
{
  static std::atomic<long> count{0};
  return count;
}

HRESULT raise(HRESULT hr, const GUID& source, const GUID& iid, std::string description) noexcept
{
  t_error.description = std::move(description);
  t_error.fixedCall = t_error.fixedReason = nullptr;
  return record(hr, source, iid);
}

HRESULT raiseFixed(HRESULT hr, const GUID& source, const GUID& iid, const char* call,
                   const char* reason) noexcept
{
  t_error.description.clear();
  t_error.fixedCall = call;
  t_error.fixedReason = reason;
  return record(hr, source, iid);
}

HRESULT raiseInternalError(const GUID& source, const GUID& iid, const char* call,
                           const char* what) noexcept
{
  try {
    std::string description = std::string(call) + ": an internal error stopped it";
    if (what)
      description += std::string(" (") + what + ")";
    return raise(E_FAIL, source, iid, std::move(description));
  } catch (...) {
    return raiseFixed(E_FAIL, source, iid, call, "an internal error stopped it");
  }
}

HRESULT refuseNullQuery(const GUID& source, const GUID& iid, const GUID* riid, void** object)
{
  if (!object)
    return raise(E_POINTER, source, iid,
                 "QueryInterface: the pointer for the interface is null; pass where it is to go");
  *object = nullptr;
  if (!riid)
    return raise(E_POINTER, source, iid,
                 "QueryInterface: the interface identity is null; pass the IID asked for");
  return S_OK;
}

HRESULT refuseInterface(const GUID& source, const GUID& iid, const char* call,
                        const char* object, const GUID& riid)
{
  return raise(E_NOINTERFACE, source, iid,
               std::string(call) + ": " + object + " does not offer the interface " +
                   guidText(riid));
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
  if (description) {
    *description = nullptr;
    if (t_error.set && t_error.fixedCall) {
      const std::size_t call = std::strlen(t_error.fixedCall);
      const std::size_t reason = std::strlen(t_error.fixedReason);
      *description = static_cast<char*>(std::malloc(call + 2 + reason + 1));
      if (*description) {
        std::memcpy(*description, t_error.fixedCall, call);
        std::memcpy(*description + call, ": ", 2);
        std::memcpy(*description + call + 2, t_error.fixedReason, reason + 1);
      }
    } else if (t_error.set) {
      *description = copyString(t_error.description);
    }
  }
  if (source)
    *source = t_error.source;
  if (iid)
    *iid = t_error.iid;
  return t_error.set ? S_OK : S_FALSE;
}
