// What every COM-style object of the PDF writer shares: live count, error info, guard, references.
#pragma once

// Internal to the PDF writer: what every COM-style object of the library
// shares, namely the server's live count, the calling thread's error info,
// the guard that keeps exceptions inside an entry, and reference counting.

#include "quillet/quillet.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <new>
#include <string>

namespace quillet {

// Live objects and server locks: while either is above 0 the library must
// stay loaded. This count is what DllCanUnloadNow reports on, so it is the
// one piece of process-wide state the server needs.
std::atomic<long>& serverReferences();

// Makes the calling thread's error record now, while memory is at hand, so
// that a later failure on the thread needs no allocation to be recorded.
void prepareErrorRecord() noexcept;

// Records the calling thread's error info and returns hr.
HRESULT raise(HRESULT hr, const GUID& source, const GUID& iid, std::string description) noexcept;

// The same for a description made of two fixed texts, "<call>: <reason>",
// kept without allocating, for when memory has run out.
HRESULT raiseFixed(HRESULT hr, const GUID& source, const GUID& iid, const char* call,
                   const char* reason) noexcept;

// "<call>: an internal error stopped it (<what>)", or without the
// parenthesis when what is null.
HRESULT raiseInternalError(const GUID& source, const GUID& iid, const char* call,
                           const char* what) noexcept;

// The checks of every QueryInterface: null pointers give E_POINTER, and
// *object is cleared; S_OK when both are there.
HRESULT refuseNullQuery(const GUID& source, const GUID& iid, const GUID* riid, void** object);
// E_NOINTERFACE: "<call>: <object> does not offer the interface <riid>".
HRESULT refuseInterface(const GUID& source, const GUID& iid, const char* call,
                        const char* object, const GUID& riid);

// A malloc'ed copy for an out-parameter, freed by QuilletFreeString.
char* copyString(const std::string& text);

// Every entry of the library (interface members, class objects, exports)
// runs its body through here, so that no exception reaches the caller: an
// allocation failure becomes E_OUTOFMEMORY and anything else E_FAIL, each
// with a description naming the call. escaped(call) runs first, for an
// object to give up state the exception may have left half-changed; it
// must not throw.
template <typename Body, typename Escaped>
HRESULT guarded(const GUID& source, const GUID& iid, const char* call, Body body,
                Escaped escaped) noexcept
{
  try {
    return body();
  } catch (const std::bad_alloc&) {
    escaped(call);
    return raiseFixed(E_OUTOFMEMORY, source, iid, call, "out of memory");
  } catch (const std::exception& e) {
    escaped(call);
    return raiseInternalError(source, iid, call, e.what());
  } catch (...) {
    escaped(call);
    return raiseInternalError(source, iid, call, nullptr);
  }
}

template <typename Body>
HRESULT guarded(const GUID& source, const GUID& iid, const char* call, Body body) noexcept
{
  return guarded(source, iid, call, body, [](const char*) noexcept {});
}

// Reference counting, the unimplemented IDispatch members and the rich-error
// answer for Derived::kIid, shared by the library's objects. Each counts as a
// live object of the server until Release deletes it as Derived.
template <typename Derived, typename Interface, typename... Extra>
class ServerObject : public Interface, public Extra..., public ISupportErrorInfo {
public:
  // An object is used on the thread that makes it.
  ServerObject()
  {
    prepareErrorRecord();
    ++serverReferences();
  }

  std::uint32_t AddRef() override { return ++m_references; }

  std::uint32_t Release() override
  {
    const std::uint32_t left = --m_references;
    if (left == 0)
      delete static_cast<Derived*>(this);
    return left;
  }

  HRESULT GetTypeInfoCount(std::uint32_t*) override { return noLateBinding("GetTypeInfoCount"); }
  HRESULT GetTypeInfo(std::uint32_t, std::uint32_t, void**) override
  {
    return noLateBinding("GetTypeInfo");
  }
  HRESULT GetIDsOfNames(const GUID*, char**, std::uint32_t, std::uint32_t, std::int32_t*) override
  {
    return noLateBinding("GetIDsOfNames");
  }
  HRESULT Invoke(std::int32_t, const GUID*, std::uint32_t, std::uint16_t, void*, void*, void*,
                 std::uint32_t*) override
  {
    return noLateBinding("Invoke");
  }

  HRESULT InterfaceSupportsErrorInfo(const GUID* riid) override
  {
    return riid && *riid == Derived::kIid ? S_OK : S_FALSE;
  }

protected:
  ~ServerObject() { --serverReferences(); }

private:
  static HRESULT noLateBinding(const char* call) noexcept
  {
    return raiseFixed(E_NOTIMPL, Derived::kClsid, Derived::kIid, call,
                      "late binding is not offered; call the members through the interface");
  }

  std::atomic<std::uint32_t> m_references{1};
};

} // namespace quillet
