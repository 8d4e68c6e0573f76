// What Bullet works on in play: level 18 and both team deathmatch environments played by the
// autopilot, and after each frame a count of what the simulation holds, averaged over the frames:
//   awake_K / asleep_K   bodies of kind K awake or asleep
//   pairs_K1_K2          broadphase pairs between kinds K1 and K2 (each pair costs the
//                        dispatcher a look every step)
//   touching_K1_K2       of those, pairs whose manifold has contact points (solver work)
//   islands              islands with an awake body (what the solver goes through)
//   joints_awake         ragdoll joints between awake bodies
// Kinds: static (scenery), trigger, limb (a posed soldier's part, kinematic), squad (a team
// deathmatch soldier, one kinematic body), corpse (a fallen soldier's part or body), player, car,
// kinematic (any other), prop (any other dynamic body).
//
//   build/bench/sp_bench --benchmark_filter=PhysicsCensus

#include <benchmark/benchmark.h>

#include "tests/support/headless_world.h"

#include <array>
#include <map>
#include <set>
#include <string>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_run.h"
#include "app/autopilot/autopilot_tdm.h"
#include "app/host.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "framework/player_controller.h"
#include "mission/mission_start.h"

namespace sp {
namespace {

using testing::kFrame;

enum Kind { Static, Trigger, Limb, Squad, Corpse, Player, Car, Kinematic, Prop, kKinds };
constexpr std::array<const char*, kKinds> kKindNames = {"static", "trigger", "limb", "squad", "corpse", "player", "car", "kinematic", "prop"};

bool is_limb_name(const std::string& n) {
    return n == "Chest" || n == "Head" || n == "ArmL" || n == "ArmR" || n == "LegL" || n == "LegR";
}

Kind kind_of(const btCollisionObject* o) {
    const detail::ObjectInfo* info = detail::info_of(o);
    if (!info) return Static;
    if (info->trigger) return Trigger;
    if (!info->body || info->motion == detail::Motion::Static) return info->motion == detail::Motion::Kinematic ? Kinematic : Static;
    const detail::BodySlot& b = *info->body;
    const Object& obj = b.body->object();
    const bool limb = is_limb_name(obj.name());
    if (info->motion == detail::Motion::Kinematic) {
        if (limb) return Limb;
        if (obj.get_in_parent<fw::PlayerController>()) return Player;
        if (obj.find_child("Body") && obj.find_child("Head")) return Squad;
        return Kinematic;
    }
    if (b.vehicle) return Car;
    if (limb) return Corpse;
    // Team deathmatch soldiers fall as one body.
    if (obj.find_child("Body") && obj.find_child("Head")) return Corpse;
    return Prop;
}

struct Census {
    std::map<std::string, double> sums;
    int frames = 0;
    // Each corpse part seen so far: the frame it was first seen fallen, frames awake since.
    struct Fallen { int first = 0, last = 0, awake = 0, first_sleep = -1; };
    std::map<const btCollisionObject*, Fallen> fallen;
    double late_speed = 0.0, late_spin = 0.0;
    int late = 0;

    void add(const std::string& k, double v) { sums[k] += v; }

    void take(btDiscreteDynamicsWorld& world, btCollisionDispatcher& dispatcher) {
        ++frames;
        std::array<int, kKinds> awake{}, asleep{};
        std::set<int> islands;
        auto& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* o = objects[i];
            const Kind k = kind_of(o);
            if (k == Static) continue;
            if (k == Corpse) {
                auto [it, fresh] = fallen.try_emplace(o, Fallen{frames, frames, 0, -1});
                Fallen& f = it->second;
                if (!fresh && f.last != frames - 1) f = Fallen{frames, frames, 0, -1};  // a new corpse in a reused body
                f.last = frames;
                if (o->isActive()) {
                    ++f.awake;
                    // Still awake 3 s after the fall: how fast it moves.
                    if (frames - f.first > 180) {
                        const auto* rb = btRigidBody::upcast(o);
                        late_speed += rb->getLinearVelocity().length();
                        late_spin += rb->getAngularVelocity().length();
                        ++late;
                    }
                } else if (f.first_sleep < 0) {
                    f.first_sleep = frames - f.first;
                }
            }
            if (o->isActive()) {
                ++awake[k];
                if (!o->isStaticOrKinematicObject()) islands.insert(o->getIslandTag());
            } else {
                ++asleep[k];
            }
        }
        for (int k = 0; k < kKinds; ++k) {
            add(std::string("awake_") + kKindNames[k], awake[k]);
            add(std::string("asleep_") + kKindNames[k], asleep[k]);
        }
        add("islands", static_cast<double>(islands.size()));
        auto key = [](Kind a, Kind b) {
            if (b < a) std::swap(a, b);
            return std::string(kKindNames[a]) + "_" + kKindNames[b];
        };
        btBroadphasePairArray& pairs = world.getBroadphase()->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            add("pairs_" + key(kind_of(a), kind_of(b)), 1);
        }
        add("pairs", pairs.size());
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            add("touching_" + key(kind_of(m->getBody0()), kind_of(m->getBody1())), 1);
            add("contacts", m->getNumContacts());
        }
        add("manifolds", dispatcher.getNumManifolds());
        int joints = 0;
        for (int i = 0; i < world.getNumConstraints(); ++i) {
            const btTypedConstraint* c = world.getConstraint(i);
            if (c->getRigidBodyA().isActive() || c->getRigidBodyB().isActive()) ++joints;
        }
        add("joints_awake", joints);
        add("joints", world.getNumConstraints());
    }

    void report(benchmark::State& state) const {
        for (const auto& [k, v] : sums)
            if (v > 0.0) state.counters[k] = v / frames;
        double life = 0.0, awake = 0.0, to_sleep = 0.0;
        int slept = 0;
        for (const auto& [o, f] : fallen) {
            life += f.last - f.first + 1;
            awake += f.awake;
            if (f.first_sleep >= 0) { to_sleep += f.first_sleep; ++slept; }
        }
        if (!fallen.empty()) {
            state.counters["corpse_parts_seen"] = static_cast<double>(fallen.size());
            state.counters["corpse_part_life_s"] = life / fallen.size() * kFrame;
            state.counters["corpse_part_awake_s"] = awake / fallen.size() * kFrame;
            state.counters["corpse_parts_slept"] = slept;
            if (slept) state.counters["corpse_part_to_sleep_s"] = to_sleep / slept * kFrame;
        }
        if (late) {
            // Corpse parts still awake 3 s after their fall, on average per frame.
            state.counters["late_awake_corpse"] = static_cast<double>(late) / frames;
            state.counters["late_awake_speed"] = late_speed / late;
            state.counters["late_awake_spin"] = late_spin / late;
        }
    }
};

using testing::fresh_world;
using testing::frame;

// Frames played while the census is taken: the frame benchmarks' own stretch of play.
constexpr int kCensusFrames = 3000;

template <class Over>
void take_census(benchmark::State& state, World& w, Over over) {
    Census census;
    for (auto _ : state) {
        for (int i = 0; i < kCensusFrames && !over(); ++i) {
            frame(w);
            PhysicsWorld* physics = PhysicsWorld::of(w);
            btDiscreteDynamicsWorld& bt = physics->bullet();
            census.take(bt, *static_cast<btCollisionDispatcher*>(bt.getDispatcher()));
        }
    }
    census.report(state);
}

void PhysicsCensus_Level18(benchmark::State& state) {
    auto w = fresh_world();
    app::begin_level(*w, 18);
    for (int i = 0; i < 600 && !app::Autopilot::of(*w)->started(); ++i) frame(*w);
    for (int i = 0; i < 180; ++i) frame(*w);
    take_census(state, *w, [] { return app::level_over(); });
}
BENCHMARK(PhysicsCensus_Level18)->Iterations(1)->Unit(benchmark::kMillisecond);

void PhysicsCensus_TeamDeathmatch(benchmark::State& state) {
    auto w = fresh_world();
    app::Autopilot::ensure(*w).on = true;
    game::start_mission(*w, game::MissionChoice::team_deathmatch(static_cast<int>(state.range(0))));
    for (int i = 0; i < 60 * 20; ++i) frame(*w);
    take_census(state, *w, app::match_over);
}
BENCHMARK(PhysicsCensus_TeamDeathmatch)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sp
