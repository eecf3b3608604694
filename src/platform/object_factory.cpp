// Objects of in-process servers made by ProgID from the class file or the built-in list.
#include "platform/object_factory.h"

#include "quillet/quillet.h"
#include "runtime/line_reader.h"
#include "runtime/path_util.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <utility>
#include <unistd.h>

#ifndef QUILLET_LIBRARY_NAME
#error "QUILLET_LIBRARY_NAME must name the PDF library's file by its SONAME"
#endif

namespace tarvek {

namespace {

// A ProgID that needs no class file entry, with its class id and the library file name to search
// for.
struct BuiltIn {
  const char* progId;
  GUID clsid;
  const char* library;
};

// Each versioned and unversioned ProgID maps to the same class id and library.
constexpr BuiltIn kBuiltIns[] = {
    {"QuilletLib.Quillet", CLSID_Quillet, QUILLET_LIBRARY_NAME},
    {"QuilletLib.Quillet.1", CLSID_Quillet, QUILLET_LIBRARY_NAME},
    {"QuilletLib.QuilletFactory", CLSID_QuilletFactory, QUILLET_LIBRARY_NAME},
    {"QuilletLib.QuilletFactory.1", CLSID_QuilletFactory, QUILLET_LIBRARY_NAME},
};

// Works on ASCII letters only, so matching does not depend on the locale.
char upper(char c)
{
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalBlind(const std::string& a, const std::string& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i]))
      return false;
  return true;
}

std::string hex(HRESULT hr)
{
  char text[16];
  // The cast to unsigned makes a negative HRESULT print as eight hex digits rather than with a
  // sign.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

bool parseGuid(const std::string& text, GUID& guid)
{
  unsigned d1, d2, d3, b[8];
  char close = 0;
  // The twelfth conversion reads the character after the last byte, which must be '}'. The whole
  // text must also be 38 characters, the length of a braced class id.
  if (std::sscanf(text.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x%c", &d1, &d2, &d3, &b[0],
                  &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &close) != 12 ||
      close != '}' || text.size() != 38)
    return false;
  guid.Data1 = d1;
  guid.Data2 = static_cast<std::uint16_t>(d2);
  guid.Data3 = static_cast<std::uint16_t>(d3);
  for (int i = 0; i < 8; ++i)
    guid.Data4[i] = static_cast<std::uint8_t>(b[i]);
  return true;
}

std::string classFilePath()
{
  // An empty XDG_CONFIG_HOME counts as unset. With neither variable set, the path is empty,
  // readClassFile gives no lines, and only the built-in list applies.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::string(config) + "/progid/classes.ini";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.config/progid/classes.ini";
  return {};
}

// The class file's lines, read once per creation; empty when absent.
std::vector<std::string> readClassFile(const std::string& path)
{
  std::vector<std::string> lines;
  if (path.empty())
    return lines;
  LineReader in(path);
  std::string line;
  while (in.next(line))
    lines.push_back(line);
  return lines;
}

// The default value of a section of the class file; "" when absent.
std::string defaultValue(const std::vector<std::string>& classFile, const std::string& key)
{
  bool inSection = false;
  for (const std::string& line : classFile) {
    // A section header must fill the whole line, with no blanks trimmed. Its name is compared
    // case-blind, so "[quilletlib.quillet\CLSID]" matches the key "QuilletLib.Quillet\CLSID".
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      inSection = equalBlind(line.substr(1, line.size() - 2), key);
      continue;
    }
    // The first "@=" line inside any matching section wins. Other value lines are ignored.
    if (inSection && line.rfind("@=", 0) == 0)
      return line.substr(2);
  }
  return {};
}

// The library each ProgID was last created from, for its error texts.
struct LoadedServers {
  // Guards byProgId, because createObject and lastObjectError may be called from different
  // threads.
  std::mutex mutex;
  std::vector<std::pair<std::string, void*>> byProgId;
};

LoadedServers& loadedServers()
{
  // A function-local static is built on first use, and its initialisation is thread-safe.
  static LoadedServers servers;
  return servers;
}

void rememberServer(const std::string& progId, void* handle)
{
  LoadedServers& servers = loadedServers();
  const std::lock_guard lock(servers.mutex);
  // A second creation replaces the entry case-blind, so a ProgID always points at the library it
  // was most recently created from.
  for (auto& entry : servers.byProgId)
    if (equalBlind(entry.first, progId)) {
      entry.second = handle;
      return;
    }
  servers.byProgId.emplace_back(progId, handle);
}

void* serverOf(const std::string& progId)
{
  LoadedServers& servers = loadedServers();
  const std::lock_guard lock(servers.mutex);
  for (const auto& entry : servers.byProgId)
    if (equalBlind(entry.first, progId))
      return entry.second;
  return nullptr;
}

// The library handle, or null with the loader's reason in `reason`. Never
// closed: objects of the library may outlive any one caller.
void* load(const std::string& path, std::string& reason)
{
  // RTLD_NOW resolves every symbol at load time, so unresolved dependencies fail here rather than
  // at a later call. RTLD_LOCAL keeps the library's symbols out of the global namespace.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = ::dlerror();
    reason = error ? error : "cannot be loaded";
  }
  return handle;
}

bool callExport(const std::string& libraryPath, const char* name, std::string* message)
{
  auto report = [&](const std::string& reason) {
    if (message)
      *message = "Cannot run " + std::string(name) + " of " + libraryPath + ": " + reason;
    return false;
  };
  std::string reason;
  void* handle = load(libraryPath, reason);
  if (!handle)
    return report(reason);
  // The same function type is used for both DllRegisterServer and DllUnregisterServer.
  auto entry = reinterpret_cast<DllRegisterServerFn>(::dlsym(handle, name));
  if (!entry)
    return report("the library has no export " + std::string(name));
  const HRESULT hr = entry();
  if (FAILED(hr))
    return report("it returned " + hex(hr));
  // On success, any earlier text in message is cleared.
  if (message)
    message->clear();
  return true;
}

} // namespace

CreatedObject createObject(const std::string& progId, const GUID& iid,
                           const std::vector<std::string>& searchFolders)
{
  CreatedObject result;
  auto failure = [&](const std::string& reason) {
    result.message = "Cannot create \"" + progId + "\": " + reason;
    return result;
  };

  GUID clsid{};
  void* handle = nullptr;
  std::string reason;
  // The class file is read again on every call, so edits to it take effect without restarting.
  const std::vector<std::string> classFile = readClassFile(classFilePath());
  const std::string registered = defaultValue(classFile, progId + "\\CLSID");
  // Once the class file names the ProgID, every failure below is final. There is no fallback to
  // the built-in list, even for a built-in ProgID.
  if (!registered.empty()) {
    if (!parseGuid(registered, clsid))
      return failure("the class file gives the malformed class id " + registered);
    const std::string library =
        defaultValue(classFile, "CLSID\\" + registered + "\\InprocServer32");
    if (library.empty())
      return failure("the class file names no library for " + registered);
    handle = load(library, reason);
    if (!handle)
      return failure("the library " + library + " cannot be loaded: " + reason);
  } else {
    const BuiltIn* builtIn = nullptr;
    for (const BuiltIn& candidate : kBuiltIns)
      if (equalBlind(candidate.progId, progId))
        builtIn = &candidate;
    if (!builtIn)
      return failure("no such class is registered");
    clsid = builtIn->clsid;
    std::vector<std::string> folders = searchFolders;
    // With no folders given, the search goes beside the executable and then in its ../lib folder.
    // When the executable folder is unknown, the list stays empty.
    if (folders.empty()) {
      const std::string here = executableFolder();
      if (!here.empty()) {
        folders.push_back(here);
        folders.push_back(here + "/../lib");
      }
    }
    for (const std::string& folder : folders) {
      const std::string candidate = folder + "/" + builtIn->library;
      // The first folder where the file exists decides the outcome. If that file fails to load,
      // the search stops with an error instead of trying the next folder.
      if (::access(candidate.c_str(), F_OK) == 0) {
        handle = load(candidate, reason);
        if (!handle)
          return failure("the library " + candidate + " cannot be loaded: " + reason);
        break;
      }
    }
    // Passing the bare file name lets dlopen use the loader's own search. This happens only when
    // the caller gave no folders of its own.
    if (!handle && searchFolders.empty())
      handle = load(builtIn->library, reason);
    // reason is empty when no candidate file existed and the loader's search was not tried.
    if (!handle)
      return failure("the library " + std::string(builtIn->library) + " was not found" +
                     (reason.empty() ? std::string() : ": " + reason));
  }

  auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
  if (!getClassObject)
    return failure("the library has no export DllGetClassObject");
  IClassFactory* classObject = nullptr;
  HRESULT hr = getClassObject(&clsid, &IID_IClassFactory, reinterpret_cast<void**>(&classObject));
  if (FAILED(hr) || !classObject)
    return failure("DllGetClassObject returned " + hex(hr));
  // The class object is needed only for this one CreateInstance, so it is released right after.
  // result.object keeps the caller's reference.
  hr = classObject->CreateInstance(nullptr, &iid, &result.object);
  classObject->Release();
  if (FAILED(hr) || !result.object) {
    // Reset so that a failure never hands back a pointer, even when CreateInstance wrote one.
    result.object = nullptr;
    return failure("CreateInstance returned " + hex(hr));
  }
  // Recorded only after success, so lastObjectError asks the library that actually made the most
  // recent object of this ProgID.
  rememberServer(progId, handle);
  return result;
}

std::string lastObjectError(const std::string& progId)
{
  void* handle = serverOf(progId);
  if (!handle)
    return {};
  auto describe = reinterpret_cast<QuilletGetErrorDescriptionFn>(
      ::dlsym(handle, "QuilletGetErrorDescription"));
  auto release = reinterpret_cast<QuilletFreeStringFn>(::dlsym(handle, "QuilletFreeString"));
  if (!describe || !release)
    return {};
  char* text = nullptr;
  if (describe(&text, nullptr, nullptr) != S_OK || !text) {
    release(text);
    return {};
  }
  // The text is copied into a std::string before QuilletFreeString gives the library's buffer
  // back.
  std::string description = text;
  release(text);
  return description;
}

bool registerServer(const std::string& libraryPath, std::string* message)
{
  return callExport(libraryPath, "DllRegisterServer", message);
}

bool unregisterServer(const std::string& libraryPath, std::string* message)
{
  return callExport(libraryPath, "DllUnregisterServer", message);
}

} // namespace tarvek
