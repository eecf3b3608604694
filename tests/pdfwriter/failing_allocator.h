// An allocator for the tests that fails one chosen allocation: malloc, calloc and realloc replaced in the test program.
#pragma once

namespace quillet::test {

// From now on allocations are counted, and the failAt-th counted one (from
// 1; 0 for none) returns null with errno ENOMEM. Only that one fails.
void startCountingAllocations(long failAt);

// From now on allocations are counted, and the first-th counted one (from
// 1) and every one after it return null with errno ENOMEM.
void startFailingFrom(long first);

// From now on every allocation fails, until pauseCounting.
void failEveryAllocation();

// Stops counting until the next resumeCounting; the count is kept.
void pauseCounting();
void resumeCounting();

// Allocations counted since startCountingAllocations.
long countedAllocations();

} // namespace quillet::test
