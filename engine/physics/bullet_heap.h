#pragma once
// Bullet's memory. The library makes and frees small blocks all through play (a new pair's
// collision algorithm and its child arrays, broadphase tree nodes moving between its two trees,
// a dying soldier's joints); a frame must not reach the heap, so its blocks are kept on free lists
// by size and handed out again. The lists only grow to the largest number of blocks of a size
// that were ever alive together.

#include <cstddef>

namespace sp {

// Where the kept blocks come from when a list is empty, and where blocks too large to keep go.
// Tests put counting hooks here; by default malloc and free.
using BulletHeapAlloc = void* (*)(std::size_t);
using BulletHeapFree = void (*)(void*);
void set_bullet_heap(BulletHeapAlloc alloc, BulletHeapFree free);
// Makes the blocks play will need, once per process (the physics world calls it as it is made).
// Sanitizer builds keep no blocks: they must see every block come and go.
void prepare_bullet_blocks();

}  // namespace sp
