// The crosshair in a real window with the top banner up: the drawn world under its centre is the
// soldier the aim ray meets, and autofire's rounds land on him. With STRIKEPOINT_HUD_SHOT set, the
// frame with the hit marker lit is written there (the README's picture of the HUD in play).

#include <gtest/gtest.h>

#include <cstdlib>

#include "aircraft/SmoothMouseLook.h"
#include "combat/hierarchy.h"
#include "engine/graphics/camera.h"
#include "engine/physics/physics_world.h"
#include "framework/player_controller.h"
#include "framework/weapon_behaviour.h"
#include "mission/AutofireEnabler.h"
#include "mission/GameController.h"
#include "tests/engine/render/test_window.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/mission/ad_screens.h"

namespace sp::testing {
namespace {

TEST(AimWindow, WithTheTopBannerUpTheCrosshairIsDrawnOnTheSoldierTheShotsHit) {
    SP_START_TEST_DISPLAY(display);
    AdScreenSession s;
    TestWindow window;
    window.show(*s.world);
    ASSERT_TRUE(window.open());
    // A death, then play again: the top banner stays up from now on.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(s.run(ad_screen_steps()[i])) << s.err.str();
    nlohmann::json snap = session::snapshot(*s.world);
    ASSERT_EQ(snap["ad_screen"]["banners"].size(), 1u);
    ASSERT_EQ(snap["ad_screen"]["banners"][0]["position"], "top");

    // A soldier 30 m ahead, the view on his chest; autofire held off while the view settles.
    game::AutofireEnabler::autofire = false;
    Object& eye = main_camera(*s.world)->object();
    Object& soldier = *s.world->find_any("Enemy0_Soldier0");
    glm::vec3 ahead = eye.forward() * glm::vec3(1, 0, 1);
    glm::vec3 at = eye.position() + glm::normalize(ahead) * 30.0f;
    at.y = soldier.position().y;
    game::SmoothMouseLook& look = *game::GameController::instance->mouseLookComponent;
    for (int i = 0; i < 40; ++i) {
        soldier.set_position(at);
        glm::vec3 chest = soldier.find_child("Chest")->position();
        glm::vec3 to = chest - eye.position();
        look.rotationY = glm::degrees(std::atan2(to.y, glm::length(to * glm::vec3(1, 0, 1))));
        window.frames();
    }
    auto ray = PhysicsWorld::of(*s.world)->raycast(eye.position(), eye.forward(), 100.0f,
                                                   game::GameController::instance->player->rayMask);
    ASSERT_TRUE(ray && game::is_within(ray->object, &soldier)) << "the aim ray meets the soldier";

    // The world drawn under the crosshair's centre, with the crosshair itself out of the way.
    Object& cross = *s.world->find_any("crosshairObj");
    cross.set_active(false);
    window.frames();
    cross.set_active(true);
    glm::vec2 centre = to_window_pixels(rect_of(cross)).center();
    Pixels px = window.read();
    ASSERT_EQ(glm::vec2(px.size), ui_window_size());
    const std::uint8_t* p = px.at(static_cast<int>(centre.x), static_cast<int>(centre.y));
    // Olive uniform: green over blue, darker than the sand and the sky.
    EXPECT_TRUE(p[1] > p[2] + 15 && p[0] < 170) << "drawn at the crosshair: " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);

    // Autofire opens up, and its rounds land where the crosshair is.
    game::AutofireEnabler::autofire = true;
    int fired = fw::WeaponBehaviour::current->shotsFired;
    for (int i = 0; i < 60 && !s.world->find_any("hitMarker")->shown(); ++i) window.frames();
    EXPECT_GT(fw::WeaponBehaviour::current->shotsFired, fired);
    EXPECT_TRUE(s.world->find_any("hitMarker")->shown());
    if (const char* out = std::getenv("STRIKEPOINT_HUD_SHOT"); out && *out) {
        EXPECT_TRUE(window.host.save_screenshot(out));
    }
}

}  // namespace
}  // namespace sp::testing
