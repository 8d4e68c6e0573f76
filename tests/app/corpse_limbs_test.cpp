// The corpses of a real fight lie still: level 18 played by the autopilot, every fallen soldier's
// arms and legs watched from the moment they fall until the level ends.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_run.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/headless_world.h"

namespace sp::app {
namespace {

bool is_arm_or_leg(const std::string& n) { return n == "ArmL" || n == "ArmR" || n == "LegL" || n == "LegR"; }

// A limb spinning about its own length faster than 10 rad/s: rolling over on the way down does
// it for a few frames; a thin limb whipping back and forth against its twist limit (the fault
// this guards) did it for seconds on end, up to 150 rad/s, while the corpse lay on the ground.
TEST(CorpseLimbs, NoFallenLimbOfLevel18SpinsAboutItsLengthForLong) {
    auto w = testing::fresh_world();
    ASSERT_TRUE(begin_level(*w, 18));
    std::map<const RigidBody*, int> spinning;  // frames spent spinning, per limb
    int longest = 0, fallen = 0;
    std::string who;
    for (int i = 0; i < 60 * 130 && !level_over(); ++i) {
        testing::frame(*w);
        w->for_each_component<RigidBody>([&](RigidBody& b) {
            if (b.is_kinematic() || !is_arm_or_leg(b.object().name())) return;
            auto [it, first] = spinning.try_emplace(&b, 0);
            fallen += first;
            const glm::vec3 length = b.object().rotation() * glm::vec3(0, 1, 0);
            if (std::abs(glm::dot(b.angular_velocity(), length)) <= 10.0f) return;
            if (++it->second > longest) {
                longest = it->second;
                who = b.object().name();
            }
        });
    }
    ASSERT_GT(fallen, 8) << "the fight left too few corpses to watch";
    EXPECT_LT(longest, 30) << "a fallen " << who << " spun about its length for " << longest << " frames";
}

}  // namespace
}  // namespace sp::app
