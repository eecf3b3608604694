// What every COM-style object of the PDF writer shares: live count, error info, guard, references.
#pragma once

// Internal to the PDF writer: what every COM-style object of the library
// shares, namely the server's live count, the calling thread's error info,
// the guard that keeps exceptions inside a member, and reference counting.

#include "quillet/quillet.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <string>

namespace quillet {

// Live objects and server locks: while either is above 0 the library must
// stay loaded. This count is what DllCanUnloadNow reports on, so it is the
// one piece of process-wide state the server needs.
std::atomic<long>& serverReferences();

// Records the calling thread's error info and returns hr.
HRESULT raise(HRESULT hr, const GUID& source, const GUID& iid, std::string description);

// A malloc'ed copy for an out-parameter, freed by QuilletFreeString.
char* copyString(const std::string& text);

// Every member runs through here: no exception leaves the interface.
template <typename Body>
HRESULT guarded(const char* member, Body body) noexcept
{
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return raise(E_OUTOFMEMORY, CLSID_Quillet, IID_IQuillet,
                 std::string(member) + ": out of memory");
  } catch (...) {
    return raise(E_FAIL, CLSID_Quillet, IID_IQuillet, std::string(member) + " failed");
  }
}

// Reference counting, the unimplemented IDispatch members and the rich-error
// answer for Derived::kIid, shared by the library's objects. Each counts as a
// live object of the server until Release deletes it as Derived.
template <typename Derived, typename Interface, typename... Extra>
class ServerObject : public Interface, public Extra..., public ISupportErrorInfo {
public:
  ServerObject() { ++serverReferences(); }

  std::uint32_t AddRef() override { return ++m_references; }

  std::uint32_t Release() override
  {
    const std::uint32_t left = --m_references;
    if (left == 0)
      delete static_cast<Derived*>(this);
    return left;
  }

  HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(std::uint32_t, std::uint32_t, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(const GUID*, char**, std::uint32_t, std::uint32_t, std::int32_t*) override
  {
    return E_NOTIMPL;
  }
  HRESULT Invoke(std::int32_t, const GUID*, std::uint32_t, std::uint16_t, void*, void*, void*,
                 std::uint32_t*) override
  {
    return E_NOTIMPL;
  }

  HRESULT InterfaceSupportsErrorInfo(const GUID* riid) override
  {
    return riid && *riid == Derived::kIid ? S_OK : S_FALSE;
  }

protected:
  ~ServerObject() { --serverReferences(); }

private:
  std::atomic<std::uint32_t> m_references{1};
};

} // namespace quillet
