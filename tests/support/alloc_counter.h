#pragma once
// Counts heap allocations made through operator new on the calling thread, and apart from them
// those of Bullet's own allocator (which goes straight to malloc). Linking alloc_counter.cpp
// replaces the global operator new for the whole binary and installs Bullet's allocation hooks
// before main().

#include <cstdint>

namespace sp::testing {

// False in builds whose sanitizer owns operator new; then nothing is counted.
bool counting_allocations();
// Allocations so far on this thread through operator new.
std::uint64_t allocations();
// Bullet's allocations so far on this thread.
std::uint64_t bullet_allocations();
// While on, every counted allocation on this thread prints a stack trace (finding the culprit).
void trace_allocations(bool on);

}  // namespace sp::testing
