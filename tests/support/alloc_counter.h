#pragma once
// Counts heap allocations made through operator new on the calling thread. Linking
// alloc_counter.cpp replaces the global operator new for the whole binary.

#include <cstdint>

namespace sp::testing {

// False in builds whose sanitizer owns operator new; then nothing is counted.
bool counting_allocations();
// Allocations so far on this thread.
std::uint64_t allocations();
// While on, every counted allocation on this thread prints a stack trace (finding the culprit).
void trace_allocations(bool on);

}  // namespace sp::testing
