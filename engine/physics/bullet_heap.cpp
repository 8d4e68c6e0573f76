#include "engine/physics/bullet_heap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace sp {
namespace {

BulletHeapAlloc g_alloc = [](std::size_t n) { return std::malloc(n); };
BulletHeapFree g_free = [](void* p) { std::free(p); };

// Blocks of 32 bytes to 1 MB in powers of two, each behind a header naming its class; larger
// ones go straight to the heap.
constexpr int kClasses = 16;
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kHeader = 16;  // keeps the block as aligned as malloc's
constexpr std::uint32_t kUnkept = 0xFFFFFFFFu;

// Blocks made with the first physics world, per class: about twice the most of each size alive
// at once in any level or match played through (level 18: 289, 64, 719, 87, 41, 166, 8, 7, 6, 4),
// so play never waits for the lists to grow to a new high. About 1.4 MB.
constexpr int kMadeAhead[kClasses] = {640, 160, 1536, 224, 112, 384, 24, 24, 16, 8, 4, 4, 0, 0, 0, 0};

struct FreeBlock { FreeBlock* next; };

struct Lists {
    std::mutex lock;  // worlds may step on several threads (tests, tools)
    FreeBlock* head[kClasses] = {};
};
Lists& lists() {
    static Lists* l = new Lists();  // never destroyed: blocks may be freed during exit
    return *l;
}

int class_of(std::size_t n) {
    std::size_t size = kSmallest;
    for (int c = 0; c < kClasses; ++c, size <<= 1)
        if (n <= size) return c;
    return -1;
}

void* kept_alloc(std::size_t n) {
    const int c = class_of(n);
    void* raw = nullptr;
    if (c >= 0) {
        Lists& l = lists();
        std::lock_guard<std::mutex> g(l.lock);
        if (FreeBlock* b = l.head[c]) {
            l.head[c] = b->next;
            raw = b;
        }
    }
    if (!raw) raw = g_alloc((c >= 0 ? kSmallest << c : n) + kHeader);
    if (!raw) return nullptr;
    *static_cast<std::uint32_t*>(raw) = c >= 0 ? static_cast<std::uint32_t>(c) : kUnkept;
    return static_cast<char*>(raw) + kHeader;
}

void kept_free(void* p) {
    if (!p) return;
    void* raw = static_cast<char*>(p) - kHeader;
    const std::uint32_t c = *static_cast<std::uint32_t*>(raw);
    if (c == kUnkept) {
        g_free(raw);
        return;
    }
    Lists& l = lists();
    std::lock_guard<std::mutex> g(l.lock);
    auto* b = static_cast<FreeBlock*>(raw);
    b->next = l.head[c];
    l.head[c] = b;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer must see every block come and go to catch a use after free.
const bool installed = false;
#else
// Installed before main(), ahead of any Bullet block, so every block is made and freed through
// the same pair.
const bool installed = [] {
    btAlignedAllocSetCustom(kept_alloc, kept_free);
    return true;
}();
#endif

}  // namespace

void prepare_bullet_blocks() {
    static std::once_flag once;
    if (!installed) return;
    std::call_once(once, [] {
        for (int c = 0; c < kClasses; ++c) {
            Lists& l = lists();
            std::lock_guard<std::mutex> g(l.lock);
            for (int i = 0; i < kMadeAhead[c]; ++i) {
                auto* b = static_cast<FreeBlock*>(g_alloc((kSmallest << c) + kHeader));
                if (!b) return;
                b->next = l.head[c];
                l.head[c] = b;
            }
        }
    });
}

void set_bullet_heap(BulletHeapAlloc alloc, BulletHeapFree free) {
    g_alloc = alloc;
    g_free = free;
}

}  // namespace sp
