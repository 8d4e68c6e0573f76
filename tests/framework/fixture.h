/*
 * Supplies the base fixture for gameplay tests: a world, quick access to its physics, navigation
 * and audio, and helpers that build boxes, a floor and a player. The receivers write each hit into
 * a journal shared by pointer, so a test can check both who was hit and with what.
 */
#pragma once
// The test world with a walkable floor and the standard player; plus stand-in receivers that journal the hits they take.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "framework/hit.h"
#include "framework/player_builder.h"
#include "framework/player_controller.h"
#include "framework/player_input.h"
#include "framework/player_movement.h"
#include "tests/support/blocks.h"
#include "tests/support/test_world.h"

namespace sp::fw::testing {

// The two lists grow together: entry i of lines is the label of the receiver that took entry i of
// hits.
struct Journal {
    std::vector<std::string> lines;
    std::vector<Hit> hits;
};

// Takes hits in a given order, writing its label and the hit.
template <HitOrder Order>
class StandIn : public Component, public Damageable {
public:
    // Must be set before the first hit arrives, since TakeHit uses it without a check.
    Journal* journal = nullptr;
    std::string label;
    HitOrder hit_order() const override { return Order; }
    void TakeHit(const Hit& h) override {
        journal->lines.push_back(label);
        journal->hits.push_back(h);
    }
};
class CharacterStandIn : public StandIn<HitOrder::Character> {
    SP_COMPONENT(CharacterStandIn)
};
class LocationStandIn : public StandIn<HitOrder::Location> {
    SP_COMPONENT(LocationStandIn)
};
class SimpleStandIn : public StandIn<HitOrder::Simple> {
    SP_COMPONENT(SimpleStandIn)
};

struct FrameworkTest : ::testing::Test {
    // Declared first because members are built in order and the references below are taken from
    // this world.
    sp::testing::TestWorld w;
    PhysicsWorld& physics = *PhysicsWorld::of(*w);
    NavWorld& nav = *NavWorld::of(*w);
    AudioSystem& audio = *w->system<AudioSystem>();

    Object& box(const std::string& name, const glm::vec3& at, const glm::vec3& size, int layer = 0) {
        return sp::testing::box(*w, name, at, size, layer);
    }
    // A floor with its top at y 0, walkable.
    Object& floor(float half = 30.0f) { return sp::testing::walkable_floor(*w, half); }
    PlayerController& player(const glm::vec3& at = {0.0f, 0.9f, 0.0f}, float yaw = 0.0f) {
        PlayerSetup s;
        s.position = at;
        s.yaw = yaw;
        // Device input is off, so tests drive the player through its fields and hooks.
        s.readDevices = false;
        return build_player(*w, s);
    }
    int sounds_named(const std::string& clip) {
        int n = 0;
        // Taking the played sounds empties the record, so one call also discards every other clip.
        // Ask about one clip per stretch of frames.
        for (auto& s : audio.take_played())
            if (s["clip"] == clip) ++n;
        return n;
    }
};

}  // namespace sp::fw::testing
