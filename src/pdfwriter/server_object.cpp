// The state the library's objects share, namely the server's live count and
// each thread's last error, with the two exports that hand that error out
// and free the strings the objects return.

#include "pdfwriter/server_object.h"

#include "pdfwriter/class_file.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace quillet {
namespace {

// The last failure of a thread, as error info would hold it: either a
// description, or when memory ran out the two fixed texts of one.
struct ErrorInfo {
  bool set = false;
  std::string description;
  const char* fixedCall = nullptr;
  const char* fixedReason = nullptr;
  GUID source{};
  GUID iid{};
};

void destroyRecord(void* record)
{
  delete static_cast<ErrorInfo*>(record);
}

// Each thread's record hangs off a key made when the library loads and is
// freed when the thread ends; unlike a thread_local whose destructor is
// registered at its first use, nothing here can end the process when memory
// has run out. Without a key (all the process's keys taken) every thread
// uses the spare record.
class RecordKey {
public:
  RecordKey() : m_made(::pthread_key_create(&m_key, destroyRecord) == 0) {}
  // The library may be unloaded while threads live on: their records stay,
  // but no thread's end calls into code that is gone.
  ~RecordKey()
  {
    if (!m_made)
      return;
    destroyRecord(::pthread_getspecific(m_key));
    ::pthread_key_delete(m_key);
  }
  RecordKey(const RecordKey&) = delete;
  RecordKey& operator=(const RecordKey&) = delete;

  bool made() const { return m_made; }
  pthread_key_t key() const { return m_key; }

private:
  pthread_key_t m_key{};
  bool m_made;
};

const RecordKey& recordKey()
{
  static const RecordKey key;
  return key;
}

// The key is made while the library loads, before threads can race for it.
[[maybe_unused]] const RecordKey& g_keyAtLoad = recordKey();

// For a thread that has no record of its own and cannot allocate one: the
// last such failure, which belongs to one thread at a time. Moving a
// description in allocates nothing. set is only changed under the lock; a
// thread that reads it false without the lock does not own the record.
struct SpareRecord {
  std::atomic_flag busy = ATOMIC_FLAG_INIT;
  std::atomic<bool> set = false;
  pthread_t owner{};
  ErrorInfo error;
};

SpareRecord g_spare;

class SpareLock {
public:
  SpareLock()
  {
    while (g_spare.busy.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~SpareLock() { g_spare.busy.clear(std::memory_order_release); }
  SpareLock(const SpareLock&) = delete;
  SpareLock& operator=(const SpareLock&) = delete;
};

bool spareIsMine()
{
  return g_spare.set && ::pthread_equal(g_spare.owner, ::pthread_self());
}

ErrorInfo* threadRecord() noexcept
{
  const RecordKey& key = recordKey();
  return key.made() ? static_cast<ErrorInfo*>(::pthread_getspecific(key.key())) : nullptr;
}

ErrorInfo* ensureThreadRecord() noexcept
{
  if (ErrorInfo* record = threadRecord())
    return record;
  const RecordKey& key = recordKey();
  if (!key.made())
    return nullptr;
  auto* record = new (std::nothrow) ErrorInfo;
  if (record && ::pthread_setspecific(key.key(), record) != 0) {
    delete record;
    record = nullptr;
  }
  return record;
}

// Fills the calling thread's record, or the spare one when it has none;
// the spare's lock is taken only when the spare is or may be this thread's.
template <typename Fill>
HRESULT record(HRESULT hr, const GUID& source, const GUID& iid, Fill fill) noexcept
{
  const auto note = [&](ErrorInfo& error) noexcept {
    fill(error);
    error.set = true;
    error.source = source;
    error.iid = iid;
  };
  // The spare record speaks for this thread only while it holds the
  // thread's newest failure.
  if (ErrorInfo* own = ensureThreadRecord()) {
    note(*own);
    if (g_spare.set.load(std::memory_order_relaxed)) {
      const SpareLock lock;
      if (spareIsMine())
        g_spare.set = false;
    }
    return hr;
  }
  const SpareLock lock;
  note(g_spare.error);
  g_spare.set = true;
  g_spare.owner = ::pthread_self();
  return hr;
}

// Hands out what error holds, none when it is null.
HRESULT describe(const ErrorInfo* error, char** description, GUID* source, GUID* iid) noexcept
{
  if (source)
    *source = error ? error->source : GUID{};
  if (iid)
    *iid = error ? error->iid : GUID{};
  if (!description)
    return error ? S_OK : S_FALSE;
  *description = nullptr;
  if (!error)
    return S_FALSE;
  if (error->fixedCall) {
    const std::size_t call = std::strlen(error->fixedCall);
    const std::size_t reason = std::strlen(error->fixedReason);
    *description = static_cast<char*>(std::malloc(call + 2 + reason + 1));
    if (*description) {
      std::memcpy(*description, error->fixedCall, call);
      std::memcpy(*description + call, ": ", 2);
      std::memcpy(*description + call + 2, error->fixedReason, reason + 1);
    }
  } else {
    *description = copyString(error->description);
  }
  return *description ? S_OK : E_OUTOFMEMORY;
}

} // namespace

void prepareErrorRecord() noexcept
{
  ensureThreadRecord();
}

std::atomic<long>& serverReferences()
{
  static std::atomic<long> count{0};
  return count;
}

HRESULT raise(HRESULT hr, const GUID& source, const GUID& iid, std::string description) noexcept
{
  return record(hr, source, iid, [&](ErrorInfo& error) noexcept {
    error.description = std::move(description);
    error.fixedCall = error.fixedReason = nullptr;
  });
}

HRESULT raiseFixed(HRESULT hr, const GUID& source, const GUID& iid, const char* call,
                   const char* reason) noexcept
{
  return record(hr, source, iid, [&](ErrorInfo& error) noexcept {
    error.description.clear();
    error.fixedCall = call;
    error.fixedReason = reason;
  });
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
  // The spare record is copied under its lock while it holds this thread's
  // newest failure. Read false without the lock, it does not: only this
  // thread makes it its own, and only by a failure it already recorded.
  if (g_spare.set.load(std::memory_order_relaxed)) {
    const SpareLock lock;
    if (spareIsMine())
      return describe(&g_spare.error, description, source, iid);
  }
  const ErrorInfo* mine = threadRecord();
  return describe(mine && mine->set ? mine : nullptr, description, source, iid);
}
