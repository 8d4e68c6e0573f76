#include <gtest/gtest.h>

#include "engine/graphics/camera.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

TEST(Camera, MainCameraPrefersTheFlaggedShownOne) {
    testing::TestWorld w;
    EXPECT_EQ(main_camera(*w), nullptr);
    Camera& side = w->create("Side").add<Camera>();
    side.is_main = false;
    EXPECT_EQ(main_camera(*w), &side);  // the only one serves
    Camera& main = w->create("Main").add<Camera>();
    EXPECT_EQ(main_camera(*w), &main);
    main.object().set_active(false);
    EXPECT_EQ(main_camera(*w), &side);
    side.set_enabled(false);
    EXPECT_EQ(main_camera(*w), nullptr);
}

// The camera's right and up must land on the screen's right and top, or every view is mirrored.
TEST(Camera, WorldPointsLandWhereTheViewFaces) {
    testing::TestWorld w;
    Camera& cam = w->create("Cam").add<Camera>();
    cam.object().set_position({1, 2, 3});
    struct Case { glm::vec3 yaw_pitch_roll; glm::vec3 point; int dx, dy; };
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 13}, 0, 0},     // straight ahead: +Z
        {{0, 0, 0}, {4, 2, 13}, 1, 0},     // to the right: +X
        {{0, 0, 0}, {1, 5, 13}, 0, -1},    // above: towards the top of the screen
        {{0, 90, 0}, {11, 2, 3}, 0, 0},    // turned right, it faces +X
        {{0, 90, 0}, {11, 2, 0}, 1, 0},    // and -Z is then on its right
        {{-30, 0, 0}, {1, 2 + 5.77f, 13}, 0, 0},  // pitched up 30 degrees (negative X turns up)
    };
    for (const auto& c : cases) {
        cam.object().set_euler({c.yaw_pitch_roll.x, c.yaw_pitch_roll.y, c.yaw_pitch_roll.z});
        auto s = cam.world_to_screen(c.point);
        ASSERT_TRUE(s.has_value());
        auto sign = [](float v) { return v > 2.0f ? 1 : (v < -2.0f ? -1 : 0); };
        EXPECT_EQ(sign(s->x - 640.0f), c.dx) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_EQ(sign(s->y - 360.0f), c.dy) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
    cam.object().set_euler({0, 0, 0});
    EXPECT_FALSE(cam.world_to_screen({1, 2, -5}).has_value());  // behind
}

TEST(Camera, FieldOfViewSetsHowFarOffCentreAPointAppears) {
    testing::TestWorld w;
    Camera& cam = w->create("Cam").add<Camera>();
    cam.field_of_view = 90.0f;
    // At 90 degrees vertical, a point 45 degrees up sits on the top edge.
    auto s = cam.world_to_screen({0, 10, 10});
    ASSERT_TRUE(s.has_value());
    EXPECT_NEAR(s->y, 0.0f, 0.5f);
    cam.field_of_view = 60.0f;
    s = cam.world_to_screen({0, 10, 10});
    EXPECT_LT(s->y, 0.0f);  // off the top when the view narrows
}

}  // namespace
}  // namespace sp
