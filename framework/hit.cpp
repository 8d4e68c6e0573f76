#include "framework/hit.h"

#include <algorithm>
#include <vector>

namespace sp::fw {

int deliver_hit(Object& target, const Hit& hit, HitTakers only) {
    std::vector<Damageable*> takers = target.get_all<Damageable>();
    std::erase_if(takers, [only](Damageable* d) { return !(only & takers_of({d->hit_order()})); });
    std::stable_sort(takers.begin(), takers.end(),
                     [](Damageable* a, Damageable* b) { return a->hit_order() < b->hit_order(); });
    // Refs, so a taker that destroys a sibling component mid-hit is skipped, not touched.
    std::vector<Ref<Component>> alive;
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
