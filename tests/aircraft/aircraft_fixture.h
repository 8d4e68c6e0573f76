#pragma once
// A bare world for the aircraft: ground tagged as terrain, a player target, and counting
// templates for rockets and missiles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aircraft/FighterMissileBehaviour.h"
#include "aircraft/HeliRocketBehaviour.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "framework/hit.h"
#include "framework/player_controller.h"
#include "names/layers.h"
#include "names/tags.h"
#include "tests/support/blocks.h"
#include "tests/support/test_world.h"

namespace sp::game::testing {

// Answers "OnHealthCalc" and counts the calls.
class HealthCalcProbe : public Component {
    SP_COMPONENT(HealthCalcProbe)
public:
    int calls = 0;
    void OnHealthCalc() { ++calls; }
    static void register_operations(OperationTable& t) { SP_OP(t, HealthCalcProbe, OnHealthCalc); }
};

// Takes hits through the damage funnel and keeps them.
class HitProbe : public Component, public fw::Damageable {
    SP_COMPONENT(HitProbe)
public:
    std::vector<fw::Hit> hits;
    void TakeHit(const fw::Hit& hit) override { hits.push_back(hit); }
};

struct AircraftTest : ::testing::Test {
    sp::testing::TestWorld w;

    static void register_templates() {
        static const bool once = [] {
            TemplateRegistry::instance().add("TestRocket", [](World& world, Object* parent) -> Object& {
                Object& r = world.create("TestRocket", parent);
                r.add<HeliRocketBehaviour>();
                return r;
            });
            TemplateRegistry::instance().add("TestMissile", [](World& world, Object* parent) -> Object& {
                return world.create("TestMissile", parent);
            });
            return true;
        }();
        (void)once;
    }

    AircraftTest() { register_templates(); }

    Object& ground() {
        Object& g = sp::testing::box(*w, "Ground", {0, -0.5f, 0}, {2000, 1, 2000});
        g.set_tag(tags::Terrain);
        return g;
    }

    // A standing player: a capsule tagged "Player" whose centre is `at`.
    fw::PlayerController& player(glm::vec3 at) {
        Object& p = w->create("Player");
        p.set_tag(tags::Player);
        set_layer(p, Layer::Player);
        p.set_position(at);
        p.add<CapsuleCollider>(0.4f, 1.8f);
        return p.add<fw::PlayerController>();
    }

    int count(const std::string& name) { return static_cast<int>(w->find_all_named(name).size()); }
};

}  // namespace sp::game::testing
