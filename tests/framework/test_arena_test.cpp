/*
 * Plays the test arena for a simulated minute without a display and judges the fight by its
 * totals. The scene must be registered before it is loaded. While frames are stepped, the loop
 * tracks the player's lowest health and samples the soldiers' states and distances to their
 * targets. Shots and spawns are summed from the components once the time is up, and the log is
 * searched for errors.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/test_arena.h"
#include "engine/core/log.h"
#include "framework/player_controller.h"
#include "framework/soldier_brain.h"
#include "framework/soldier_registry.h"
#include "squad/squad_gun.h"
#include "tests/support/test_world.h"

namespace sp::fw {
namespace {

TEST(TestArena, PlaysSixtySecondsHeadlessWithSoldiersChasingAndShooting) {
    content::register_test_arena();
    sp::testing::TestWorld w;
    w->load_scene("TestArena");
    PlayerController* p = w->find_component<PlayerController>();
    ASSERT_NE(p, nullptr);
    std::set<BrainState> states;
    // Each soldier's distance to the first target it had, to see it close in.
    struct Watch {
        // Held through a Ref because soldiers fall and are replaced while the list lives on.
        Ref<SoldierBrain> brain;
        float firstGap;
        bool closed = false;
    };
    std::vector<Watch> watched;
    float lowestHealth = p->hitPoints;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        w.frames(1);
        lowestHealth = std::min(lowestHealth, p->hitPoints);
        // Soldiers are sampled on every 30th frame, twice a second; health is read on each frame
        // so that no dip is missed.
        if (frame % 30) continue;
        for (SoldierBrain* b : w->find_components<SoldierBrain>()) {
            if (!b->active_and_enabled()) continue;
            states.insert(b->state);
            if (!b->target) continue;
            float gap = glm::distance(b->object().position(), b->target->position());
            auto it = std::find_if(watched.begin(), watched.end(), [&](const Watch& x) { return x.brain.get() == b; });
            // The first gap is kept even if the soldier later changes target. From a first gap of
            // 20 m, a later sample below 15 m marks it as closed in, and the mark stays.
            if (it == watched.end()) watched.push_back({b, gap});
            else if (gap < it->firstGap - 5.0f) it->closed = true;
        }
    }
    int shots = 0, spawned = 0, closedIn = 0;
    // The cast relies on the class name alone to tell the type.
    for (Component* c : w->find_components_by_class("SquadGun")) shots += static_cast<squad::SquadGun*>(c)->shotsFired;
    for (auto* s : w->find_components<SoldierSpawner>()) spawned += s->spawnCount();
    for (const Watch& x : watched) closedIn += x.closed;

    EXPECT_NEAR(w->time().time, 60.0, 0.05);
    EXPECT_TRUE(states.count(BrainState::Chase));
    EXPECT_TRUE(states.count(BrainState::Attack));
    EXPECT_GE(closedIn, 3) << "soldiers closed in on their targets";
    EXPECT_GT(shots, 20) << "the living soldiers' rifles alone";
    EXPECT_GT(spawned, 5) << "the fallen were replaced";
    EXPECT_LT(lowestHealth, 100.0f) << "the player came under fire";
    // Searching backwards from position 0 can match only at the start of the line, so a line that
    // merely contains the word passes.
    for (const std::string& line : log::peek_lines()) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
}

}  // namespace
}  // namespace sp::fw
