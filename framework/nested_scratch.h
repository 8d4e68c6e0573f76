#pragma once
// Scratch lists for work that may nest (a hit within a hit, a blast setting off a blast): one set
// per depth, kept between uses. A few depths are made when the program starts, each with room for
// what one use needs, so the first use in play adds nothing to the heap.

#include <cstddef>
#include <deque>

namespace sp::fw {

// `Lists` offers reserve(room) for its own lists.
template <class Lists>
std::deque<Lists> scratch_made_ahead(std::size_t depths, std::size_t room) {
    std::deque<Lists> made(depths);
    for (Lists& l : made) l.reserve(room);
    return made;
}

}  // namespace sp::fw
