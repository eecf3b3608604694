// The class objects and the registration exports of libquillet.so:
// QuilletFactory makes Quillet objects, and the exports hand out the class
// objects and register them.

#include "pdfwriter/class_file.h"
#include "pdfwriter/quillet_object.h"
#include "pdfwriter/server_object.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace quillet {
namespace {

// Both identities are read by the shared base: kIid decides which interface
// InterfaceSupportsErrorInfo answers S_OK for, and the pair is the source of the E_NOTIMPL raised
// by the late-binding members.
class QuilletFactory final
    : public ServerObject<QuilletFactory, IQuilletFactory> {
public:
  static constexpr GUID kClsid = CLSID_QuilletFactory;
  static constexpr GUID kIid = IID_IQuilletFactory;

  HRESULT QueryInterface(const GUID* riid, void** object) override
  {
    return guarded(kClsid, kIid, "QueryInterface", [&] {
      if (const HRESULT refused = refuseNullQuery(kClsid, kIid, riid, object); FAILED(refused))
        return refused;
      // IUnknown and IDispatch hand out the IQuilletFactory pointer as well, so every query for
      // them gives one and the same address.
      if (*riid == IID_IUnknown || *riid == IID_IDispatch || *riid == IID_IQuilletFactory)
        *object = static_cast<IQuilletFactory*>(this);
      else if (*riid == IID_ISupportErrorInfo)
        *object = static_cast<ISupportErrorInfo*>(this);
      else
        return refuseInterface(kClsid, kIid, "QueryInterface", "the QuilletFactory object",
                               *riid);
      // The reference is added only on success; each refusal returns before it and leaves *object
      // null.
      AddRef();
      return S_OK;
    });
  }

  HRESULT CreateQuillet(IQuillet** slot) override
  {
    return guarded(kClsid, kIid, "CreateQuillet", [&] {
      // The slot is cleared right after the null check, so every later failure, including out of
      // memory, leaves the caller holding null.
      if (!slot)
        return raise(E_POINTER, kClsid, kIid, "ppSlot is an invalid pointer");
      *slot = nullptr;
      Quillet* object = new (std::nothrow) Quillet;
      if (!object)
        return raiseFixed(E_OUTOFMEMORY, kClsid, kIid, "CreateQuillet", "out of memory");
      IResetDefaults* reset = nullptr;
      // The new object is first reset through IResetDefaults; it is handed out as IQuillet only
      // when that query and resetDefaults both succeed.
      HRESULT hr = object->QueryInterface(&IID_IResetDefaults, reinterpret_cast<void**>(&reset));
      if (SUCCEEDED(hr)) {
        hr = reset->resetDefaults();
        reset->Release();
      }
      if (SUCCEEDED(hr))
        hr = object->QueryInterface(&IID_IQuillet, reinterpret_cast<void**>(slot));
      // This drops the reference the object was made with. On success the slot keeps the only one;
      // on any failure the count reaches zero and the object is deleted. The cast picks one base's
      // Release.
      static_cast<IQuillet*>(object)->Release();
      return hr;
    });
  }

private:
  friend ServerObject;

  // Private so that only Release, reached through the friend base, can delete the object.
  ~QuilletFactory() = default;
};

// The class object of one class; it lives as long as the library. Its
// failures are described as the class's own.
template <typename Class, typename Interface>
class ClassObject final : public IClassFactory {
public:
  HRESULT QueryInterface(const GUID* riid, void** object) override
  {
    return guarded(Class::kClsid, IID_IClassFactory, "QueryInterface", [&] {
      if (const HRESULT refused =
              refuseNullQuery(Class::kClsid, IID_IClassFactory, riid, object);
          FAILED(refused))
        return refused;
      if (!(*riid == IID_IUnknown || *riid == IID_IClassFactory))
        return refuseInterface(Class::kClsid, IID_IClassFactory, "QueryInterface",
                               "a class object", *riid);
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    });
  }
  // Constant counts: each class object is a function-local static that is never deleted. It does
  // not add to serverReferences, so only LockServer keeps the library loaded on its behalf.
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }

  HRESULT CreateInstance(IUnknown* outer, const GUID* riid, void** object) override
  {
    constexpr const char* kCall = "CreateInstance";
    return guarded(Class::kClsid, IID_IClassFactory, kCall, [&] {
      // The checks run in order: out pointer, then IID, then aggregation. *object is cleared as
      // soon as it is known to be writable.
      if (!object)
        return raise(E_POINTER, Class::kClsid, IID_IClassFactory,
                     "CreateInstance: the pointer for the object is null; pass where it is to go");
      *object = nullptr;
      if (!riid)
        return raise(E_POINTER, Class::kClsid, IID_IClassFactory,
                     "CreateInstance: the interface identity is null; pass the IID asked for");
      if (outer)
        return raise(CLASS_E_NOAGGREGATION, Class::kClsid, IID_IClassFactory,
                     "CreateInstance: an outer object was given, and no class of this library "
                     "can be aggregated; pass null");
      Class* created = new (std::nothrow) Class;
      if (!created)
        return raiseFixed(E_OUTOFMEMORY, Class::kClsid, IID_IClassFactory, kCall,
                          "out of memory");
      // The object starts with one reference and QueryInterface adds one on success; the Release
      // below leaves the caller as sole owner, or deletes the object when the query failed.
      HRESULT hr = created->QueryInterface(riid, object);
      static_cast<Interface*>(created)->Release();
      // The class's own refusal is replaced by one naming "the class" and raised with
      // IClassFactory as the interface, matching the other failures of this call.
      if (hr == E_NOINTERFACE)
        hr = refuseInterface(Class::kClsid, IID_IClassFactory, kCall, "the class", *riid);
      return hr;
    });
  }

  HRESULT LockServer(std::int32_t lock) override
  {
    // Any nonzero value locks; zero unlocks.
    if (lock)
      ++serverReferences();
    else
      --serverReferences();
    return S_OK;
  }
};

IClassFactory* classObjectOf(const GUID& clsid)
{
  static ClassObject<Quillet, IQuillet> quillet;
  static ClassObject<QuilletFactory, IQuilletFactory> factory;
  // The two class objects are built on the first call. An unknown CLSID gives null, which
  // DllGetClassObject turns into CLASS_E_CLASSNOTAVAILABLE.
  if (clsid == CLSID_Quillet)
    return &quillet;
  if (clsid == CLSID_QuilletFactory)
    return &factory;
  return nullptr;
}

// An empty path means classFilePath found no base directory, so the message says no class file
// exists rather than naming a file that could not be replaced.
HRESULT refuseClassFile(const char* call, const std::string& path)
{
  return raise(SELFREG_E_CLASS, GUID{}, GUID{},
               std::string(call) + ": " +
                   (path.empty() ? std::string("neither XDG_CONFIG_HOME nor HOME is set, so "
                                               "there is no class file")
                                 : "the class file " + path + " could not be replaced"));
}

const std::vector<ServerClass>& serverClasses()
{
  // Registration and unregistration both read this one list.
  static const std::vector<ServerClass> classes = {
      {CLSID_Quillet, "Quillet Class", "QuilletLib.Quillet", LIBID_QuilletLib},
      {CLSID_QuilletFactory,
       "QuilletFactory Class",
       "QuilletLib.QuilletFactory",
       {0x278223E4, 0x16BE, 0x46EE, {0x93, 0xD3, 0x02, 0x81, 0x56, 0x11, 0x08, 0xEC}}},
  };
  return classes;
}

} // namespace

} // namespace quillet

using namespace quillet;

QUILLET_EXPORT HRESULT DllCanUnloadNow()
{
  // Live objects and server locks share one count, so either keeps the answer at S_FALSE.
  return guarded(GUID{}, GUID{}, "DllCanUnloadNow",
                 [] { return serverReferences().load() > 0 ? S_FALSE : S_OK; });
}

QUILLET_EXPORT HRESULT DllGetClassObject(const GUID* clsid, const GUID* riid, void** object)
{
  constexpr const char* kCall = "DllGetClassObject";
  // With no CLSID, errors are reported with an empty source identity.
  const GUID& source = clsid ? *clsid : GUID{};
  return guarded(source, IID_IClassFactory, kCall, [&] {
    if (!object)
      return raise(E_POINTER, source, IID_IClassFactory,
                   "DllGetClassObject: the pointer for the class object is null; pass where it "
                   "is to go");
    *object = nullptr;
    // The message names whichever identity is missing, the class one first: a null clsid gives
    // "the class identity is null; pass the CLSID asked for".
    if (!clsid || !riid)
      return raise(E_POINTER, source, IID_IClassFactory,
                   std::string("DllGetClassObject: the ") + (clsid ? "interface" : "class") +
                       " identity is null; pass the " + (clsid ? "IID" : "CLSID") +
                       " asked for");
    IClassFactory* classObject = classObjectOf(*clsid);
    if (!classObject)
      return raise(CLASS_E_CLASSNOTAVAILABLE, source, IID_IClassFactory,
                   "DllGetClassObject: this library has no class " + guidText(*clsid) +
                       "; it serves Quillet " + guidText(CLSID_Quillet) + " and QuilletFactory " +
                       guidText(CLSID_QuilletFactory));
    const HRESULT hr = classObject->QueryInterface(riid, object);
    if (hr == E_NOINTERFACE)
      return refuseInterface(source, IID_IClassFactory, kCall, "a class object", *riid);
    return hr;
  });
}

QUILLET_EXPORT HRESULT DllRegisterServer()
{
  constexpr const char* kCall = "DllRegisterServer";
  return guarded(GUID{}, GUID{}, kCall, [&] {
    Dl_info info{};
    // dladdr on this library's own function yields the file it was loaded from. realpath turns
    // that into an absolute, malloc'ed path, which is copied and then freed.
    char* absolute = ::dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) &&
                             info.dli_fname
                         ? ::realpath(info.dli_fname, nullptr)
                         : nullptr;
    if (!absolute)
      return raise(SELFREG_E_CLASS, GUID{}, GUID{},
                   "DllRegisterServer: the library's own path could not be found");
    const std::string library = absolute;
    std::free(absolute);
    const std::string path = classFilePath();
    // The absolute library path is what the class file records for the listed classes.
    if (!registerClasses(path, serverClasses(), library))
      return refuseClassFile(kCall, path);
    return S_OK;
  });
}

QUILLET_EXPORT HRESULT DllUnregisterServer()
{
  constexpr const char* kCall = "DllUnregisterServer";
  return guarded(GUID{}, GUID{}, kCall, [&] {
    const std::string path = classFilePath();
    if (!unregisterClasses(path, serverClasses()))
      return refuseClassFile(kCall, path);
    return S_OK;
  });
}
