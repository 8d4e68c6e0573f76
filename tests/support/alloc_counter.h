#pragma once
// Counts heap allocations made through operator new on the calling thread, and apart from them
// those Bullet's blocks take from the heap (its allocator bypasses operator new). Linking
// alloc_counter.cpp replaces the global operator new for the whole binary and installs Bullet's
// heap hooks before main().

#include <cstdint>

namespace sp::testing {

// False in builds whose sanitizer owns operator new; then nothing is counted.
bool counting_allocations();
// Allocations so far on this thread through operator new.
std::uint64_t allocations();
// Bullet's heap allocations so far on this thread.
std::uint64_t bullet_allocations();
// While on, every counted allocation on this thread prints a stack trace (finding the culprit).
void trace_allocations(bool on);

}  // namespace sp::testing
