#include <gtest/gtest.h>

#include <cstdlib>

#include "aircraft/CarSeat.h"
#include "aircraft/SmoothMouseLook.h"
#include "framework/player_controller.h"
#include "framework/player_movement.h"
#include "tests/engine/render/test_window.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/mission/ad_screens.h"
#include "tests/mission/mission_world.h"

namespace sp::testing {
namespace {

// The player beside the car in a real window: the red car in view and the amber ENTER CAR
// control drawn; then at the wheel. With STRIKEPOINT_CAR_SHOT set, the picture is written there.
TEST(CarWindow, TheCarAndItsEnterControlAreDrawn) {
    SP_START_TEST_DISPLAY(display);
    TestWindow window;
    ASSERT_TRUE(window.open());
    MissionWorld m(2);
    window.show(*m, m.dt);
    window.frames(3);
    m.get("StartMissionBtn").get<Button>()->click();
    // Past the opening fly-by.
    window.frames(220);
    Object& car = m.get("Car");
    auto& player = *m.get("FPS Player").get<fw::PlayerController>();
    // Standing off the car's front left corner, looking at it.
    glm::vec3 spot = car.transform_point({-3.0f, 0.0f, 2.5f});
    glm::vec3 at(spot.x, 0.9f, spot.z);
    glm::vec3 to = car.position() - at;
    player.movement->Teleport(at, player.object().rotation());
    auto& look = *m.get("MainCamera").get<game::SmoothMouseLook>();
    look.rotationX = glm::degrees(std::atan2(to.x, to.z));
    look.rotationY = -12.0f;
    window.frames(20);
    ASSERT_TRUE(m.shown("EnterCarBtn"));

    Pixels px = window.read();
    auto amber = [](const std::uint8_t* c) { return c[0] > 200 && c[1] > 130 && c[2] < 80; };
    EXPECT_GT(px.count(rect_of(m.get("EnterCarBtn")), amber), 30);
    auto car_red = [](const std::uint8_t* c) { return c[0] > 120 && c[0] > c[1] + 50 && c[0] > c[2] + 50; };
    EXPECT_GT(px.count({240, 200, 800, 400}, car_red), 2000) << "the car's body is in view";
    if (const char* out = std::getenv("STRIKEPOINT_CAR_SHOT"); out && *out) {
        EXPECT_TRUE(window.host.save_screenshot(out));
    }

    m.get("EnterCarBtn").get<Button>()->click();
    window.frames(5);
    EXPECT_TRUE(car.get<game::CarSeat>()->driving());
    EXPECT_EQ(m.text("EnterCarBtnText"), "LEAVE CAR");
}

}  // namespace
}  // namespace sp::testing
