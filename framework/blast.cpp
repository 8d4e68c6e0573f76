#include "framework/blast.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/effects.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "framework/hit.h"
#include "framework/nested_scratch.h"
#include "framework/object_pool.h"
#include "framework/player_controller.h"
#include "framework/props.h"
#include "framework/sound.h"

namespace sp::fw {

namespace {
// Blasts set off blasts; each link of such a chain has its own buffers (the colliders touched,
// and their objects, each once), kept between blasts. Room for what one blast reaches. Blasts go
// off on the game's thread only; made as the program starts (a thread-local would be made at the
// first blast, in the middle of play).
constexpr std::size_t kLinksMade = 2, kReachRoom = 64;
NestedScratch<Collider*, Ref<Object>> g_scratch(kLinksMade, kReachRoom);
}  // namespace

int detonate(World& world, const Blast& b) {
    Effects::of(world).explosion(b.center, b.radius);
    play_at_point(world, "explosion", b.center);
    if (b.radius <= 0.0f) return 0;
    PhysicsWorld* physics = PhysicsWorld::of(world);
    if (!physics) return 0;
    // Gathered first (each object once, however many colliders it has): damage may destroy
    // objects or set off more blasts. Triggers count, so mines nearby go off too.
    decltype(g_scratch)::Lease lease(g_scratch);
    auto& [touching, near] = lease.lists;
    physics->overlap_sphere(b.center, b.radius, touching, kAllLayers, TriggerQuery::Collide);
    for (Collider* c : touching) {
        Object* o = &c->object();
        if (o == b.source.get() || glm::distance(o->position(), b.center) > b.radius) continue;
        if (std::none_of(near.begin(), near.end(), [&](const Ref<Object>& r) { return r.get() == o; })) near.emplace_back(o);
    }
    int damaged = 0;
    for (auto& ref : near) {
        Object* o = ref.get();
        if (!o || o->destroyed()) continue;
        glm::vec3 offset = o->position() - b.center;
        float d = glm::length(offset);
        float falloff = 1.0f - d / b.radius;
        glm::vec3 dir = d > 1e-4f ? offset / d : glm::vec3(0.0f, 1.0f, 0.0f);
        Hit hit;
        hit.damage = b.damage * falloff;
        hit.direction = dir;
        hit.attackerPos = b.center;
        hit.attacker = b.source;
        hit.isPlayer = b.byPlayer;
        hit.isExplosion = true;
        hit.object = o;
        hit.point = o->position();
        hit.normal = -dir;
        if (deliver_hit(*o, hit) > 0) ++damaged;
        if (ref)
            if (auto* rb = o->get<RigidBody>(); rb && !rb->is_kinematic())
                rb->add_force((dir + glm::vec3(0.0f, 0.5f, 0.0f)) * b.force * falloff, ForceMode::Impulse);
    }
    return damaged;
}

void blow_up(Object& self, Blast blast) {
    // The blast first: removing the object outside a frame takes its components with it at once.
    blast.center = self.position();
    World& w = self.world();
    detonate(w, blast);
    release(self);
}

}  // namespace sp::fw
