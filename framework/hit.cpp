#include "framework/hit.h"

#include <algorithm>
#include <vector>

#include "framework/nested_scratch.h"

namespace sp::fw {

namespace {
// A hit within a hit (a blast setting off a barrel) gets its own lists (the takers, and refs to
// them): one pair per nesting depth, kept so that hits allocate nothing. Room for an object's
// takers; a hit on the player's lean collider passes on to the player (two deep).
constexpr std::size_t kDepthsMade = 4, kTakersRoom = 8;
NestedScratch<Damageable*, Ref<Component>> g_lists(kDepthsMade, kTakersRoom);
}  // namespace

int deliver_hit(Object& target, const Hit& hit, HitTakers only) {
    decltype(g_lists)::Lease lease(g_lists);
    auto& [takers, alive] = lease.lists;
    target.get_all(takers);
    std::erase_if(takers, [only](Damageable* d) { return !(only & takers_of({d->hit_order()})); });
    // A stable insertion sort: a few takers, and no scratch memory.
    for (std::size_t i = 1; i < takers.size(); ++i)
        for (std::size_t j = i; j > 0 && takers[j]->hit_order() < takers[j - 1]->hit_order(); --j)
            std::swap(takers[j], takers[j - 1]);
    // Refs, so a taker that destroys a sibling component mid-hit is skipped, not touched.
    alive.clear();
    for (auto* d : takers) alive.emplace_back(dynamic_cast<Component*>(d));
    int n = 0;
    for (std::size_t i = 0; i < takers.size(); ++i) {
        if (!alive[i]) continue;
        takers[i]->TakeHit(hit);
        ++n;
    }
    return n;
}

}  // namespace sp::fw
