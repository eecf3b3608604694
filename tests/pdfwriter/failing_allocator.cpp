// malloc, calloc and realloc of the test program, which can fail the Nth allocation while counting.
#include "pdfwriter/failing_allocator.h"

#include <cerrno>
#include <cstddef>

// glibc's own allocator under its exported second names. Defining malloc in
// the program makes every library of the process (the C++ runtime's
// operator new included) allocate here.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* pointer, std::size_t size);

namespace {

// The sweep forks one child per run, and the other callers hand over
// between threads by joining, so no two threads touch these at once.
bool g_counting = false;
bool g_failAll = false;
long g_count = 0;
long g_failAt = 0;
long g_failFrom = 0;

bool failsNow()
{
  if (!g_counting)
    return false;
  ++g_count;
  if (g_count != g_failAt && !g_failAll && (g_failFrom == 0 || g_count < g_failFrom))
    return false;
  errno = ENOMEM;
  return true;
}

} // namespace

extern "C" void* malloc(std::size_t size)
{
  return failsNow() ? nullptr : __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
  return failsNow() ? nullptr : __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, std::size_t size)
{
  return failsNow() ? nullptr : __libc_realloc(pointer, size);
}

namespace quillet::test {

void startCountingAllocations(long failAt)
{
  g_count = 0;
  g_failAt = failAt;
  g_failFrom = 0;
  g_counting = true;
}

void startFailingFrom(long first)
{
  g_count = 0;
  g_failAt = 0;
  g_failFrom = first;
  g_counting = true;
}

void failEveryAllocation()
{
  g_failAll = true;
  g_counting = true;
}

void pauseCounting()
{
  g_counting = false;
  g_failAll = false;
}

void resumeCounting()
{
  g_counting = true;
}

long countedAllocations()
{
  return g_count;
}

} // namespace quillet::test
