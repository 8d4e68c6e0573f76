// Our physics layer against bare Bullet on one mission-sized arena (100 m across): ground, 60 boxes, 40 walking
// capsules on layer 13 and two five-part ragdolls. Each benchmark alternates blocks of the same
// work done through PhysicsWorld and straight on its Bullet world, and reports both medians and
// their ratio. Targets: queries at most 1.25 times bare Bullet, a step at most 1.5 times.
//
//   build/bench/sp_bench --benchmark_filter=Physics

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "names/layers.h"

namespace sp {
namespace {

using Clock = std::chrono::steady_clock;
// Unit length, so a cast's distance is in world units. It drops 0.017 for each unit along x: from
// a height of 2 at x = -60 it meets the ground after about 118 units, near x = 58, just inside the
// ground's edge at 60.
const glm::vec3 kShot = glm::normalize(glm::vec3(1.0f, -0.017f, 0.0f));

// The one scene that both sides of each comparison work on. The engine's objects and the Bullet
// bodies behind them are kept side by side, so the same soldiers and limbs can be driven through
// PhysicsWorld or directly.
struct Arena {
    World world;
    PhysicsWorld& physics = world.add_system(std::make_unique<PhysicsWorld>());
    std::vector<Object*> walkers;
    // Centre of each walker's circle, at the same index as in walkers.
    std::vector<glm::vec3> homes;
    std::vector<RigidBody*> limbs;
    // Sixteen starting points at x = -60, with z running from -45 to 45 in steps of 6. The timed
    // loops pick one with i % 16, so the count must stay 16 or those change with it.
    std::vector<glm::vec3> ray_from;
    // Shared by both kinds of step, so the walkers carry on along their circles whichever side
    // runs next.
    int tick = 0;

    Arena() {
        // A fixed seed gives the same boxes and soldiers on each run, which keeps results
        // comparable.
        Random rng(7);
        Object& ground = world.create("ground");
        ground.set_position({0, -0.5f, 0});
        ground.add<BoxCollider>(glm::vec3(120, 1, 120));
        for (int i = 0; i < 60; ++i) {
            Object& o = world.create("box");
            o.set_position({rng.range(-45.0f, 45.0f), 1.0f, rng.range(-45.0f, 45.0f)});
            o.add<BoxCollider>(glm::vec3(rng.range(1.0f, 4.0f), 2.0f, rng.range(1.0f, 4.0f)));
        }
        for (int i = 0; i < 40; ++i) {
            Object& o = world.create("soldier");
            set_layer(o, Layer::Soldiers);
            o.set_position({rng.range(-40.0f, 40.0f), 1.0f, rng.range(-40.0f, 40.0f)});
            // Kinematic bodies go where they are put and are not pushed by the simulation, so
            // walker_at alone decides their path.
            o.add<RigidBody>(80.0f).set_kinematic(true);
            o.add<CapsuleCollider>(0.4f, 1.8f);
            walkers.push_back(&o);
            homes.push_back(o.position());
        }
        for (int r = 0; r < 2; ++r) ragdoll({-5.0f + 10.0f * r, 3.0f, 0.0f});
        // Shots across the arena, dipping to reach the ground at the far side.
        for (int i = 0; i < 16; ++i) ray_from.push_back({-60.0f, 2.0f, -45.0f + 6.0f * i});
        // Looked up once, so the bare side pays for no lookup while it is timed. This must come
        // before the settling steps below, which wake the ragdolls through limb_bodies.
        for (auto* w : walkers) walker_bodies.push_back(physics.bullet_body(*w->get<RigidBody>()));
        for (auto* l : limbs) limb_bodies.push_back(physics.bullet_body(*l));
        // 300 steps of 0.02 s are 6 s of simulated time.
        for (int i = 0; i < 300; ++i) step_ours();  // let the ragdolls land
    }

    // Builds an upright chain: each of the four parts is a child of the one before it, 0.45
    // higher, and is jointed to that one's body. Two ragdolls therefore add ten entries to limbs.
    void ragdoll(const glm::vec3& at) {
        Object& pelvis = world.create("pelvis");
        set_layer(pelvis, Layer::Soldiers);
        pelvis.set_position(at);
        limbs.push_back(&pelvis.add<RigidBody>(15.0f));
        pelvis.add<BoxCollider>(glm::vec3(0.4f, 0.3f, 0.25f));
        Object* parent = &pelvis;
        for (int i = 0; i < 4; ++i) {
            Object& part = world.create("part", parent);
            set_layer(part, Layer::Soldiers);
            part.set_local_position({0, 0.45f, 0});
            limbs.push_back(&part.add<RigidBody>(8.0f));
            part.add<CapsuleCollider>(0.12f, 0.45f);
            // The anchor lies 0.22 below the part's centre, about halfway down to its parent,
            // where the two shapes meet.
            part.add<Joint>(parent->get<RigidBody>()).set_anchor({0, -0.22f, 0});
            parent = &part;
        }
    }

    // Soldiers pace a small circle; both variants put them at the same place for the same tick.
    glm::vec3 walker_at(std::size_t i) const {
        // Each tick turns the walker 0.02 radians, so a circle takes about 314 ticks; adding i
        // puts neighbours one radian apart in phase. With a radius of 2 that is 0.04 units a tick,
        // or 2 units a second.
        float t = 0.02f * static_cast<float>(tick) + static_cast<float>(i);
        return homes[i] + glm::vec3(std::cos(t), 0.0f, std::sin(t)) * 2.0f;
    }
    // Ragdolls stay awake so every step writes them back.
    void keep_limbs_awake() {
        for (auto* l : limb_bodies) l->activate(true);
    }

    // The walkers move through their Objects, so the time includes PhysicsWorld carrying those
    // positions into Bullet and the results back.
    void step_ours() {
        ++tick;
        // Both kinds of step do this, so its cost falls on each side alike.
        keep_limbs_awake();
        for (std::size_t i = 0; i < walkers.size(); ++i) walkers[i]->set_position(walker_at(i));
        physics.step(0.02f);
    }
    // The same tick with the engine's layer left out: transforms go straight onto the Bullet
    // bodies, and the walkers' Objects are not touched.
    void step_bare() {
        ++tick;
        keep_limbs_awake();
        for (std::size_t i = 0; i < walkers.size(); ++i)
            walker_bodies[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::to_bt(walker_at(i))));
        // Zero substeps makes Bullet advance once by exactly the 0.02 s given, instead of saving
        // up time for fixed substeps, so each call does one full step.
        physics.bullet().stepSimulation(0.02f, 0, 0.02f);
    }
    // In the same order as walkers and limbs; step_bare relies on index i meaning the same soldier
    // in both lists.
    std::vector<btRigidBody*> walker_bodies, limb_bodies;

    // Built and settled on the first call, then shared, so a benchmark finds the arena as the
    // previous one left it. Callers fetch it before their timed loop, which keeps the building out
    // of the figures.
    static Arena& get() {
        static Arena a;
        return a;
    }
};

// Sorts its own copy. With an even count it takes the upper of the two middle values, so 1, 2, 3,
// 4 gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Average cost of one call: a block of 64 that takes 128 us gives 2.
double micros(Clock::time_point a, Clock::time_point b, int n) {
    return std::chrono::duration<double, std::micro>(b - a).count() / n;
}

// Runs `ours` and `bare` in alternating blocks and reports the medians of their per-call costs.
template <class Ours, class Bare>
void compare(benchmark::State& state, const char* what, double target, int block, Ours ours, Bare bare) {
    // Each entry is the average over one block, so the medians below are taken over blocks and a
    // few disturbed ones hardly move them.
    std::vector<double> o, b;
    bool ours_first = true;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (ours_first) { for (int i = 0; i < block; ++i) ours(i); }
        else { for (int i = 0; i < block; ++i) bare(i); }
        // Ends the first block and starts the second, so nothing else runs between the two.
        auto t1 = Clock::now();
        if (ours_first) { for (int i = 0; i < block; ++i) bare(i); }
        else { for (int i = 0; i < block; ++i) ours(i); }
        auto t2 = Clock::now();
        (ours_first ? o : b).push_back(micros(t0, t1, block));
        (ours_first ? b : o).push_back(micros(t1, t2, block));
        // Swapping the order each time shares out whatever the first block leaves for the second,
        // such as warm caches, and any slow drift in clock speed.
        ours_first = !ours_first;
    }
    double mo = median(o), mb = median(b), ratio = mb > 0 ? mo / mb : 0.0;
    state.counters["ours_us"] = mo;
    state.counters["bare_us"] = mb;
    state.counters["ratio"] = ratio;
    state.counters["target"] = target;
    // Missing the target only adds a mark to the printed line; the benchmark itself still
    // succeeds.
    std::printf("%-14s ours %8.3f us   bare %8.3f us   ratio %.3f (target <= %.2f)%s\n", what, mo, mb, ratio, target,
                ratio <= target ? "" : "  OVER TARGET");
}

void PhysicsClosestRay(benchmark::State& state) {
    Arena& a = Arena::get();
    btDiscreteDynamicsWorld& bt = a.physics.bullet();
    // Both sides must answer the same question: same hits before anything is timed.
    int hits = 0;
    for (auto& from : a.ray_from) {
        auto ours = a.physics.raycast(from, kShot, 200.0f);
        btCollisionWorld::ClosestRayResultCallback cb(detail::to_bt(from), detail::to_bt(from) + detail::to_bt(kShot * 200.0f));
        // All bits set in both group and mask let each body through. Bullet's default group is a
        // single bit, which bodies with a narrower mask would refuse.
        cb.m_collisionFilterGroup = cb.m_collisionFilterMask = -1;
        bt.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        // Same object, same place (Bullet's convex ray casts converge to within millimetres).
        const detail::ObjectInfo* info = cb.hasHit() ? detail::info_of(cb.m_collisionObject) : nullptr;
        // Index -1 stands for no child shape. This object is compared only when the hit has no
        // rigid body; otherwise the body's own object is.
        const Object* bare_object = info ? &detail::collider_of(cb.m_collisionObject, -1)->collider->object() : nullptr;
        // Three things must match: hit or miss, distance within 0.01, and the object owning the
        // hit. Bullet gives a fraction of the ray, so 0.25 of 200 units is a distance of 50.
        if (ours.has_value() != cb.hasHit() ||
            (ours && (std::abs(ours->distance - 200.0f * cb.m_closestHitFraction) > 0.01f ||
                      (ours->rigid_body ? &ours->rigid_body->object() : ours->object) !=
                          (info && info->body ? &info->body->body->object() : bare_object)))) {
            state.SkipWithError("our closest ray disagrees with Bullet's");
            return;
        }
        hits += ours.has_value();
    }
    state.counters["rays_hitting"] = hits;
    compare(state, "closest ray", 1.25, 64,
            [&](int i) {
                auto hit = a.physics.raycast(a.ray_from[i % 16], kShot, 200.0f, kAllLayers);
                benchmark::DoNotOptimize(hit);
            },
            [&](int i) {
                // Converting the vectors is part of the timed work here, as a direct caller of
                // Bullet would have to do it too.
                btVector3 from = detail::to_bt(a.ray_from[i % 16]), to = from + detail::to_bt(kShot * 200.0f);
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                cb.m_collisionFilterGroup = -1;
                cb.m_collisionFilterMask = -1;
                bt.rayTest(from, to, cb);
                benchmark::DoNotOptimize(cb.m_collisionObject);
            });
}

void PhysicsAllHitsRay(benchmark::State& state) {
    Arena& a = Arena::get();
    btDiscreteDynamicsWorld& bt = a.physics.bullet();
    // Reused for each ray, so its storage can be kept between calls, while the Bullet side fills a
    // new callback's arrays each time.
    std::vector<RaycastHit> hits;
    std::size_t total = 0;
    for (auto& from : a.ray_from) {
        a.physics.raycast_all(hits, from, kShot, 200.0f);
        btCollisionWorld::AllHitsRayResultCallback cb(detail::to_bt(from), detail::to_bt(from) + detail::to_bt(kShot * 200.0f));
        cb.m_collisionFilterGroup = cb.m_collisionFilterMask = -1;
        bt.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        // Only the number of hits is compared, not their order or which objects they are.
        if (hits.size() != static_cast<std::size_t>(cb.m_collisionObjects.size())) {
            state.SkipWithError("our all-hits ray disagrees with Bullet's");
            return;
        }
        total += hits.size();
    }
    state.counters["hits_per_ray"] = static_cast<double>(total) / a.ray_from.size();
    compare(state, "all-hits ray", 1.25, 64,
            [&](int i) {
                a.physics.raycast_all(hits, a.ray_from[i % 16], kShot, 200.0f, kAllLayers);
                benchmark::DoNotOptimize(hits.data());
            },
            [&](int i) {
                btVector3 from = detail::to_bt(a.ray_from[i % 16]), to = from + detail::to_bt(kShot * 200.0f);
                btCollisionWorld::AllHitsRayResultCallback cb(from, to);
                cb.m_collisionFilterGroup = -1;
                cb.m_collisionFilterMask = -1;
                bt.rayTest(from, to, cb);
                benchmark::DoNotOptimize(cb.m_collisionObjects.size());
            });
}

void PhysicsSphereCast(benchmark::State& state) {
    Arena& a = Arena::get();
    btDiscreteDynamicsWorld& bt = a.physics.bullet();
    compare(state, "sphere cast", 1.25, 64,
            [&](int i) {
                auto hit = a.physics.sphere_cast(a.ray_from[i % 16], 0.2f, kShot, 200.0f, mask_of(Layer::Soldiers));
                benchmark::DoNotOptimize(hit);
            },
            [&](int i) {
                btVector3 from = detail::to_bt(a.ray_from[i % 16]), to = from + detail::to_bt(kShot * 200.0f);
                // The shape is made inside the timed call because sphere_cast is given just a
                // radius.
                btSphereShape sphere(0.2f);
                btCollisionWorld::ClosestConvexResultCallback cb(from, to);
                cb.m_collisionFilterGroup = -1;
                // Limits the sweep to the soldiers' layer, as the mask given to sphere_cast does;
                // boxes and ground are passed over on both sides.
                cb.m_collisionFilterMask = static_cast<int>(mask_of(Layer::Soldiers));
                bt.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb);
                benchmark::DoNotOptimize(cb.m_hitCollisionObject);
            });
}

// Both sides advance the same simulation, so each block continues from the state the other left. A
// block is 10 steps here, against 64 calls for the queries.
void PhysicsStep(benchmark::State& state) {
    Arena& a = Arena::get();
    compare(state, "step", 1.5, 10,
            [&](int) { a.step_ours(); },
            [&](int) { a.step_bare(); });
}

// With blocks of 64, 3000 iterations make 192,000 casts on each side.
BENCHMARK(PhysicsClosestRay)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsAllHitsRay)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsSphereCast)->Iterations(3000)->Unit(benchmark::kMicrosecond);
// Registered after the queries, so in a full run they see the arena before these 20,000 steps move
// it on by 400 simulated seconds.
BENCHMARK(PhysicsStep)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sp
