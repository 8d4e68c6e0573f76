/*
 * Routes C++ and Bullet heap requests through malloc-backed functions that bump a per-thread tally
 * before they allocate. Global operator new feeds one tally, and the hooks handed to Bullet feed
 * the other. With tracing on, each counted request also prints its call stack to stderr. Under
 * AddressSanitizer none of this is compiled in, and both tallies stay at zero.
 */
#include "tests/support/alloc_counter.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/physics/bullet_heap.h"

#if defined(__SANITIZE_ADDRESS__)
#define SP_NO_ALLOC_COUNT 1
#endif

#ifndef SP_NO_ALLOC_COUNT
#include <execinfo.h>
#include <unistd.h>
#endif

namespace sp::testing {

namespace {
// Constant-initialized, so operator new can use these even while other static objects are still
// being constructed.
thread_local std::uint64_t t_allocations = 0;
thread_local std::uint64_t t_bullet_allocations = 0;
thread_local bool t_trace = false;
#ifndef SP_NO_ALLOC_COUNT
thread_local bool t_in_trace = false;
#endif
}  // namespace

#ifndef SP_NO_ALLOC_COUNT
bool counting_allocations() { return true; }
#else
bool counting_allocations() { return false; }
#endif
std::uint64_t allocations() { return t_allocations; }
std::uint64_t bullet_allocations() { return t_bullet_allocations; }
void trace_allocations(bool on) { t_trace = on; }

#ifndef SP_NO_ALLOC_COUNT
namespace {
void trace(const char* what, std::size_t size) {
    // The tally has already gone up by now, so an allocation made while a trace is printing is
    // counted but not traced. Without t_in_trace it would recurse.
    if (!t_trace || t_in_trace) return;
    t_in_trace = true;
    void* frames[24];
    int n = backtrace(frames, 24);
    char line[64];
    // The longest line is 49 characters, with a 20-digit size, so len stays below the buffer's 64.
    int len = snprintf(line, sizeof line, "%s of %zu bytes:\n", what, size);
    if (write(2, line, len) < 0) {}
    // Writes straight to the descriptor, whereas backtrace_symbols would malloc its result.
    backtrace_symbols_fd(frames, n, 2);
    t_in_trace = false;
}
void note_allocation(std::size_t size) {
    ++t_allocations;
    trace("allocation", size);
}
void note_bullet_allocation(std::size_t size) {
    ++t_bullet_allocations;
    trace("Bullet allocation", size);
}
}  // namespace
#endif

}  // namespace sp::testing

#ifndef SP_NO_ALLOC_COUNT
namespace {
// Bullet aligns its blocks itself on top of these.
void* bullet_alloc(std::size_t size) {
    sp::testing::note_bullet_allocation(size);
    // malloc(0) may return null, which would look like a failure, so an empty request takes one
    // byte.
    return std::malloc(size ? size : 1);
}
void bullet_free(void* p) { std::free(p); }
// Under the physics layer's kept blocks: what Bullet takes from the heap when none is free.
const bool bullet_counted = [] {
    sp::set_bullet_heap(bullet_alloc, bullet_free);
    return true;
}();

void* counted(std::size_t size) {
    sp::testing::note_allocation(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* counted_aligned(std::size_t size, std::align_val_t align) {
    sp::testing::note_allocation(size);
    std::size_t a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at 16 gives 35
    // / 16 * 16 = 32. Size 0 rounds to 0, so one full alignment unit is requested instead.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
// counted() reports failure by throwing, which must become null here because an exception leaving
// a noexcept function terminates the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return counted_aligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return counted_aligned(size, a); }
// free takes blocks from both malloc and aligned_alloc, so every form of delete can ignore its
// size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
