#include <gtest/gtest.h>

#include "engine/graphics/camera.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/lighting.h"
#include "tests/support/test_world.h"

namespace sp::testing {
namespace {

TEST(Lighting, TheNearestLampsAreTakenAndTheSkyComesFromTheSunWhenItOwnsIt) {
    TestWorld w;
    // Twelve lamps in a row, 10 m apart; one switched off at 5 m from the eye.
    for (int i = 0; i < 12; ++i) {
        Object& o = w->create("Lamp" + std::to_string(i));
        o.set_position({10.0f * i + 20.0f, 3.0f, 0.0f});
        o.add<PointLight>().range = 5.0f;
    }
    Object& off = w->create("Off");
    off.set_position({5.0f, 3.0f, 0.0f});
    off.add<PointLight>().set_enabled(false);
    Object& cone = w->create("Cone");
    cone.set_position({0.0f, 1.0f, 0.0f});
    auto& c = cone.add<PointLight>();
    c.cone_degrees = 20.0f;
    c.range = 30.0f;

    LightingState s = scene_lighting(*w, nullptr, glm::vec3(0.0f));
    ASSERT_EQ(s.lamp_count, kMaxLamps);
    EXPECT_EQ(s.lamps[0].position, glm::vec3(0, 1, 0)) << "the cone reaches furthest past the eye";
    EXPECT_NEAR(s.lamps[0].cone_cos, std::cos(glm::radians(20.0f)), 1e-5f);
    for (int i = 1; i < kMaxLamps; ++i) {
        EXPECT_FLOAT_EQ(s.lamps[i].position.x, 10.0f * (i - 1) + 20.0f) << "nearest first, the far ones left out";
        EXPECT_LT(s.lamps[i].cone_cos, -1.0f) << "a point lamp shines all round";
    }

    Object& cam = w->create("Cam");
    auto& camera = cam.add<Camera>();
    camera.sky_horizon = Color::hex(0x102030);
    EXPECT_NEAR(scene_lighting(*w, &camera).sky_horizon.r, 0x10 / 255.0f, 1e-4f) << "no sun: the camera's sky";
    Object& sun = w->create("Sun");
    auto& light = sun.add<DirectionalLight>();
    light.owns_sky = true;
    light.sky_horizon = Color::hex(0xff0000);
    light.stars = 0.5f;
    LightingState lit = scene_lighting(*w, &camera);
    EXPECT_NEAR(lit.sky_horizon.r, 1.0f, 1e-4f);
    EXPECT_EQ(lit.stars, 0.5f);
}

// The flames of the frame's shots light it after the scene's own lamps: the nearest two within
// reach, sized to their guns; a flame's glow is the same shot, and a flash leaves the sun's
// shadows on by day.
TEST(Lighting, TheFramesNearestShotsLightItAfterTheScenesLamps) {
    TestWorld w;
    Effects& fx = Effects::of(*w);
    fx.muzzle_flash({0, 1, 30}, 0.35f);
    fx.muzzle_flash({0, 1, 3}, 0.2f);
    fx.muzzle_flash({0, 1, 10}, 0.5f);
    fx.muzzle_flash({0, 1, 60}, 0.35f);  // too far to light what the player sees
    LightingState day = scene_lighting(*w);
    ASSERT_EQ(day.lamp_count, 2);
    EXPECT_EQ(day.scene_lamps, 0);
    EXPECT_TRUE(day.sun_shadows());
    EXPECT_EQ(day.lamps[0].position, glm::vec3(0, 1, 3));
    EXPECT_EQ(day.lamps[1].position, glm::vec3(0, 1, 10));
    EXPECT_LT(day.lamps[0].range, day.lamps[1].range) << "a small gun's flame lights less";
    EXPECT_LT(day.lamps[0].cone_cos, -1.0f) << "all round";

    Object& o = w->create("Lamp");
    o.set_position({5, 3, 0});
    o.add<PointLight>();
    LightingState night = scene_lighting(*w);
    ASSERT_EQ(night.lamp_count, 3);
    EXPECT_EQ(night.scene_lamps, 1);
    EXPECT_FALSE(night.sun_shadows());
    EXPECT_EQ(night.lamps[0].position, glm::vec3(5, 3, 0));
    EXPECT_EQ(night.lamps[1].position, glm::vec3(0, 1, 3));

    w.frames(1);
    EXPECT_EQ(scene_lighting(*w).lamp_count, 1) << "the flames are gone with their frame";
}

}  // namespace
}  // namespace sp::testing
