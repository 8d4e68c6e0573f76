#pragma once
// Scratch lists for work that may nest (a hit within a hit, a blast setting off a blast): one set
// per depth, kept between uses. A few depths are made when the program starts, each with room for
// what one use needs, so the first use in play adds nothing to the heap.

#include <cstddef>
#include <deque>
#include <tuple>
#include <vector>

namespace sp::fw {

// One list of each of `Items` per depth; a user names them as it takes them:
//   auto& [touching, near] = lease.lists;
// Used on one thread only.
template <class... Items>
class NestedScratch {
public:
    using Lists = std::tuple<std::vector<Items>...>;

    NestedScratch(std::size_t depths, std::size_t room) : made_(depths) {
        for (Lists& l : made_) std::apply([room](auto&... list) { (list.reserve(room), ...); }, l);
    }

    // The lists of the next depth down while the lease lives; emptied as it ends, so what they
    // held (refs to objects) is let go. A deeper use than was made ahead adds a set, leaving the
    // outer ones where they are.
    class Lease {
    public:
        explicit Lease(NestedScratch& s)
            : owner_(s), lists(s.depth_ < s.made_.size() ? s.made_[s.depth_] : s.made_.emplace_back()) {
            ++owner_.depth_;
        }
        ~Lease() {
            std::apply([](auto&... list) { (list.clear(), ...); }, lists);
            --owner_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        NestedScratch& owner_;

    public:
        Lists& lists;
    };

private:
    std::deque<Lists> made_;
    std::size_t depth_ = 0;
};

}  // namespace sp::fw
