#include "engine/core/routine.h"

#include <algorithm>
#include <array>
#include <new>

namespace sp::routine_frames {

namespace {
// Frames are rounded up to 64 bytes; those past the largest class go to the heap as before.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};

// One set of lists per thread: a world and its routines live on one thread.
thread_local std::array<FreeFrame*, kClasses> t_free{};
thread_local std::array<std::size_t, kClasses> t_count{};

std::size_t class_of(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
}  // namespace

void* take(std::size_t size) {
    std::size_t c = class_of(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeFrame* f = t_free[c]) {
        t_free[c] = f->next;
        --t_count[c];
        return f;
    }
    return ::operator new((c + 1) * kGrain);
}

void give(void* p, std::size_t size) noexcept {
    std::size_t c = class_of(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* f = static_cast<FreeFrame*>(p);
    f->next = t_free[c];
    t_free[c] = f;
    ++t_count[c];
}

void reserve(std::size_t per_class, std::size_t up_to) {
    const std::size_t last = std::min(class_of(up_to), kClasses - 1);
    for (std::size_t c = 0; c <= last; ++c)
        while (t_count[c] < per_class) give(::operator new((c + 1) * kGrain), (c + 1) * kGrain);
}

}  // namespace sp::routine_frames
