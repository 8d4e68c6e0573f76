// Far soldiers and hits read in a real window: the red markers over a patrol 60 m off are drawn
// where the soldiers' heads are, and the arcs of two hits from two sides are drawn at the
// screen's edge toward each attacker. With STRIKEPOINT_ENEMY_SHOTS set to a folder, both frames
// are written there (the README's pictures).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "aircraft/SmoothMouseLook.h"
#include "combat/NPCAttack.h"
#include "engine/graphics/camera.h"
#include "framework/damage_indicator.h"
#include "framework/player_controller.h"
#include "framework/soldier_brain.h"
#include "mission/AutofireEnabler.h"
#include "mission/GameController.h"
#include "mission/PlayHudMarkers.h"
#include "tests/engine/render/test_window.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/mission/ad_screens.h"

namespace sp::testing {
namespace {

// Some pixel within `r` of `at` (window pixels) is plainly red.
bool red_near(const Pixels& px, glm::vec2 at, int r) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
            if (x < 0 || y < 0 || x >= px.size.x || y >= px.size.y) continue;
            const std::uint8_t* p = px.at(x, y);
            if (p[0] > 150 && p[0] > p[1] + 70 && p[0] > p[2] + 70) return true;
        }
    return false;
}

std::string shot_path(const char* name) { return testing::shot_path("STRIKEPOINT_ENEMY_SHOTS", name); }

TEST(EnemyWindow, MarkersOverAFarPatrolAndArcsTowardTwoHitsAreDrawn) {
    SP_START_TEST_DISPLAY(display);
    AdScreenSession s;
    TestWindow window;
    window.show(*s.world);
    ASSERT_TRUE(window.open());
    ASSERT_TRUE(s.run({"start", R"({"do":"mission","level":1}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2})"})) << s.err.str();
    game::AutofireEnabler::autofire = false;
    World& w = *s.world;
    Object& player = game::GameController::instance->player->object();
    Object& eye = main_camera(w)->object();
    game::SmoothMouseLook& look = *game::GameController::instance->mouseLookComponent;

    // 60 m south of the first soldier's post, looking at his beat; a comrade walks with him.
    Object& first = *w.find_any("Enemy0_Soldier0");
    Object& second = *w.find_any("Enemy0_Soldier1");
    glm::vec3 post = first.position();
    player.set_position(post + glm::vec3(0.0f, 0.9f, -60.0f));
    second.set_position(post + glm::vec3(7.0f, 0.0f, 4.0f));
    for (int i = 0; i < 150; ++i) {
        glm::vec3 to = post - eye.position(), f = eye.forward();
        look.rotationX += std::remainder(glm::degrees(std::atan2(to.x, to.z)) - glm::degrees(std::atan2(f.x, f.z)), 360.0f) * 0.2f;
        window.frames();
    }
    auto& markers = *w.find_any("EnemyMarkers")->get<game::EnemyMarkers>();
    ASSERT_GE(markers.shown(), 2) << "both soldiers of the patrol are marked";
    Pixels px = window.read();
    for (Object* m : w.find_any("EnemyMarkers")->children()) {
        if (!m->get<Image>()->enabled_flag) continue;
        EXPECT_TRUE(red_near(px, to_window_pixels(rect_of(*m)).center(), 4)) << m->name() << " is drawn";
    }
    for (Object* soldier : {&first, &second})
        EXPECT_GT(glm::distance(soldier->position(), eye.position()), 40.0f);
    if (std::string out = shot_path("enemy_patrol_markers.png"); !out.empty()) {
        EXPECT_TRUE(window.host.save_screenshot(out));
    }

    // Two hits: one from the right, one from behind on the left.
    glm::vec3 feet = player.position() - glm::vec3(0.0f, 0.9f, 0.0f);
    glm::vec3 right = glm::normalize(eye.right() * glm::vec3(1, 0, 1)), ahead = glm::normalize(eye.forward() * glm::vec3(1, 0, 1));
    struct Shooter {
        Object* soldier;
        glm::vec3 offset;
    };
    for (Shooter sh : {Shooter{&first, right * 2.0f}, Shooter{&second, -right * 1.4f - ahead * 1.4f}}) {
        sh.soldier->set_position(feet + sh.offset);
        auto& brain = *sh.soldier->get<fw::SoldierBrain>();
        brain.set_enabled(false);
        brain.lastSeenTargetPos = player.position() - glm::vec3(0, 0.45f, 0);
        brain.target = &player;
        sh.soldier->get<game::NPCAttack>()->FireOneShot();
    }
    window.frames(6);
    Object& indicator = *w.find_any("DamageIndicator");
    ASSERT_EQ(indicator.get<fw::DamageIndicator>()->live(), 2);
    px = window.read();
    for (Object* arc : indicator.children()) {
        if (!arc->get<Image>()->enabled_flag) continue;
        EXPECT_TRUE(red_near(px, to_window_pixels(rect_of(*arc)).center(), 6))
            << arc->name() << " at " << *arc->get<Image>()->rotation << " degrees is drawn";
    }
    if (std::string out = shot_path("damage_indicator.png"); !out.empty()) {
        EXPECT_TRUE(window.host.save_screenshot(out));
    }
}

}  // namespace
}  // namespace sp::testing
