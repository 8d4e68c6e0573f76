#include "framework/trace.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace sp::fw {

namespace {
// Made at start-up, not by the first sight test in play, which may come late in a mission.
std::vector<RaycastHit> trace_hits = [] {
    std::vector<RaycastHit> v;
    v.reserve(64);
    return v;
}();
}  // namespace

bool is_part_of(const Object* part, const Object* whole) {
    for (const Object* o = part; o; o = o->parent())
        if (o == whole) return true;
    return false;
}

std::optional<RaycastHit> nearest_hit_outside(const World& world, const Object& self, const glm::vec3& from,
                                              const glm::vec3& dir, float distance, LayerMask mask) {
    PhysicsWorld* physics = PhysicsWorld::of(world);
    if (!physics) return std::nullopt;
    // The all-hits list comes unsorted; only the nearest foreign hit matters.
    // Asked many times a frame by every soldier's sight test, so the list is kept between calls,
    // with room from the start for a ray through a crowd of soldiers and their limbs.
    std::vector<RaycastHit>& hits = trace_hits;
    physics->raycast_all(hits, from, dir, distance, mask);
    std::optional<RaycastHit> best;
    for (const RaycastHit& h : hits)
        if (h.object && !is_part_of(h.object, &self) && (!best || h.distance < best->distance)) best = h;
    return best;
}

}  // namespace sp::fw
