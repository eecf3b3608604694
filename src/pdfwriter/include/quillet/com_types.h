// The binary interface the PDF library and its callers share: result codes, identities, base interfaces.
#pragma once

// The small COM-style binary interface that the Quillet library and the
// programs that load it share: result codes, identities, the base interfaces
// and the exports of an in-process server. Interfaces are plain vtables; they
// have no virtual destructor, since that would shift every slot after it, and
// objects die through Release. In C each interface is a struct whose first
// member points at its table of functions, which take the object first
// (pdf->lpVtbl->NewPage(pdf)); in C++ the same slots are virtual members.

#ifdef __cplusplus
#include <cstdint>
#endif
#include <stdint.h>

typedef int32_t HRESULT;
typedef int16_t VARIANT_BOOL;
/* 0x00BBGGRR */
typedef uint32_t OLE_COLOR;

typedef struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID;

// A constant of the interface: constexpr in C++, a macro or a static
// constant in C.
#ifdef __cplusplus
#define QUILLET_RESULT(name, value) constexpr HRESULT name = static_cast<HRESULT>(value);
#define QUILLET_GUID(name, ...) constexpr GUID name = __VA_ARGS__;
#else
#define QUILLET_RESULT(name, value) enum { name = (HRESULT)(value) };
#define QUILLET_GUID(name, ...) static const GUID name __attribute__((unused)) = __VA_ARGS__;
#endif

QUILLET_RESULT(S_OK, 0)
QUILLET_RESULT(S_FALSE, 1)
QUILLET_RESULT(E_NOTIMPL, 0x80004001u)
QUILLET_RESULT(E_NOINTERFACE, 0x80004002u)
QUILLET_RESULT(E_POINTER, 0x80004003u)
QUILLET_RESULT(E_FAIL, 0x80004005u)
QUILLET_RESULT(E_UNEXPECTED, 0x8000FFFFu)
QUILLET_RESULT(E_OUTOFMEMORY, 0x8007000Eu)
QUILLET_RESULT(E_INVALIDARG, 0x80070057u)
QUILLET_RESULT(CLASS_E_NOAGGREGATION, 0x80040110u)
QUILLET_RESULT(CLASS_E_CLASSNOTAVAILABLE, 0x80040111u)
QUILLET_RESULT(SELFREG_E_CLASS, 0x80040201u)

QUILLET_GUID(IID_IUnknown, {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}})
QUILLET_GUID(IID_IClassFactory, {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}})
QUILLET_GUID(IID_IDispatch, {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}})
QUILLET_GUID(IID_ISupportErrorInfo,
             {0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xF1, 0x9B}})

#ifdef __cplusplus

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr bool SUCCEEDED(HRESULT hr)
{
  return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
  return hr < 0;
}

constexpr bool operator==(const GUID& a, const GUID& b)
{
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
    return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i])
      return false;
  return true;
}

struct IUnknown {
  virtual HRESULT QueryInterface(const GUID* riid, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;
};

struct IClassFactory : IUnknown {
  // outer must be null: no class here aggregates.
  virtual HRESULT CreateInstance(IUnknown* outer, const GUID* riid, void** object) = 0;
  // A non-zero lock keeps the server loaded until the matching unlock.
  virtual HRESULT LockServer(std::int32_t lock) = 0;
};

// Late binding is not offered: every member returns E_NOTIMPL. The slots are
// there so that the members after them sit where callers expect.
struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
  virtual HRESULT GetTypeInfo(std::uint32_t index, std::uint32_t locale, void** info) = 0;
  virtual HRESULT GetIDsOfNames(const GUID* riid, char** names, std::uint32_t count,
                                std::uint32_t locale, std::int32_t* ids) = 0;
  virtual HRESULT Invoke(std::int32_t id, const GUID* riid, std::uint32_t locale,
                         std::uint16_t flags, void* params, void* result, void* exception,
                         std::uint32_t* argumentError) = 0;
};

struct ISupportErrorInfo : IUnknown {
  // S_OK when failures of the interface come with an error description.
  virtual HRESULT InterfaceSupportsErrorInfo(const GUID* riid) = 0;
};

#define QUILLET_EXPORT extern "C" __attribute__((visibility("default")))

#else

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)
#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)
#define FAILED(hr) ((HRESULT)(hr) < 0)

// The slots every interface starts with, then those of IDispatch, each
// taking the object as `self`.
#define QUILLET_IUNKNOWN_SLOTS(Interface)                                                       \
  HRESULT (*QueryInterface)(Interface * self, const GUID* riid, void** object);                 \
  uint32_t (*AddRef)(Interface * self);                                                         \
  uint32_t (*Release)(Interface * self);
#define QUILLET_IDISPATCH_SLOTS(Interface)                                                      \
  QUILLET_IUNKNOWN_SLOTS(Interface)                                                             \
  HRESULT (*GetTypeInfoCount)(Interface * self, uint32_t * count);                              \
  HRESULT (*GetTypeInfo)(Interface * self, uint32_t index, uint32_t locale, void** info);       \
  HRESULT (*GetIDsOfNames)(Interface * self, const GUID* riid, char** names, uint32_t count,    \
                           uint32_t locale, int32_t* ids);                                      \
  HRESULT (*Invoke)(Interface * self, int32_t id, const GUID* riid, uint32_t locale,            \
                    uint16_t flags, void* params, void* result, void* exception,                \
                    uint32_t* argumentError);

typedef struct IUnknown {
  const struct IUnknownVtbl* lpVtbl;
} IUnknown;
struct IUnknownVtbl {
  QUILLET_IUNKNOWN_SLOTS(IUnknown)
};

typedef struct IClassFactory {
  const struct IClassFactoryVtbl* lpVtbl;
} IClassFactory;
struct IClassFactoryVtbl {
  QUILLET_IUNKNOWN_SLOTS(IClassFactory)
  HRESULT (*CreateInstance)(IClassFactory* self, IUnknown* outer, const GUID* riid, void** object);
  HRESULT (*LockServer)(IClassFactory* self, int32_t lock);
};

typedef struct IDispatch {
  const struct IDispatchVtbl* lpVtbl;
} IDispatch;
struct IDispatchVtbl {
  QUILLET_IDISPATCH_SLOTS(IDispatch)
};

typedef struct ISupportErrorInfo {
  const struct ISupportErrorInfoVtbl* lpVtbl;
} ISupportErrorInfo;
struct ISupportErrorInfoVtbl {
  QUILLET_IUNKNOWN_SLOTS(ISupportErrorInfo)
  HRESULT (*InterfaceSupportsErrorInfo)(ISupportErrorInfo* self, const GUID* riid);
};

#define QUILLET_EXPORT extern __attribute__((visibility("default")))

#endif

// The exports every in-process server has, as the loader calls them.
typedef HRESULT (*DllCanUnloadNowFn)(void);
typedef HRESULT (*DllGetClassObjectFn)(const GUID* clsid, const GUID* riid, void** object);
typedef HRESULT (*DllRegisterServerFn)(void);
typedef HRESULT (*DllUnregisterServerFn)(void);
