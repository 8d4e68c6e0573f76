// Soldiers and gunfire as a player sees them in a real window: a soldier walking past in his
// olive and red, one firing with his flash lit, and a firefight's tracers and dust. With
// STRIKEPOINT_SOLDIER_SHOTS set to a folder, the three frames are written there (the README's
// pictures).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "aircraft/SmoothMouseLook.h"
#include "combat/NPCAttack.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/render/window_host.h"
#include "engine/ui/ui_system.h"
#include "framework/animator.h"
#include "framework/player_controller.h"
#include "framework/soldier_brain.h"
#include "framework/soldier_pose.h"
#include "framework/weapon_behaviour.h"
#include "mission/AutofireEnabler.h"
#include "mission/GameController.h"
#include "tests/engine/render/test_window.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/mission/ad_screens.h"

namespace sp::testing {
namespace {

struct Counts {
    int olive = 0, red = 0, flame = 0;
};

// Pixels of the enemy's olive, of the armband's red, and of a bright flame or tracer.
Counts count_colours(const std::vector<std::uint8_t>& rgba) {
    Counts c;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        if (g > b + 25 && g > r && g < 140 && r > 35) ++c.olive;
        if (r > 150 && r > g + 80 && r > b + 80) ++c.red;
        if (r > 235 && g > 200 && b < 200) ++c.flame;
    }
    return c;
}

std::string shot_path(const char* name) { return testing::shot_path("STRIKEPOINT_SOLDIER_SHOTS", name); }

TEST(SoldierWindow, AWalkingSoldierOneFiringAndAFirefightAreDrawn) {
    SP_START_TEST_DISPLAY(display);
    AdScreenSession s;
    TestWindow window;
    window.show(*s.world);
    ASSERT_TRUE(window.open());
    WindowHost& host = window.host;
    auto frame = [&] { window.frames(1); };
    ASSERT_TRUE(s.run({"start", R"({"do":"mission","level":1}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2})"})) << s.err.str();
    game::AutofireEnabler::autofire = false;
    World& w = *s.world;
    Object& player = game::GameController::instance->player->object();
    Object& eye = main_camera(w)->object();
    game::SmoothMouseLook& look = *game::GameController::instance->mouseLookComponent;
    auto face = [&](const glm::vec3& at) {
        glm::vec3 to = at - eye.position(), f = eye.forward();
        look.rotationX += std::remainder(glm::degrees(std::atan2(to.x, to.z)) - glm::degrees(std::atan2(f.x, f.z)), 360.0f);
        look.rotationY = glm::degrees(std::atan2(to.y, glm::length(to * glm::vec3(1, 0, 1))));
    };
    Object* soldiers[3] = {w.find_any("Enemy0_Soldier0"), w.find_any("Enemy0_Soldier1"), w.find_any("Enemy0_Soldier2")};
    for (Object* o : soldiers) ASSERT_NE(o, nullptr);
    // The test says what each soldier does.
    for (Object* o : soldiers) o->get<fw::SoldierBrain>()->set_enabled(false);
    auto act = [](Object& o, int state) { o.get<fw::SoldierBrain>()->animator->SetInteger("AnimState", state); };
    glm::vec3 feet = player.position() - glm::vec3(0.0f, 0.9f, 0.0f);
    glm::vec3 ahead = glm::normalize(eye.forward() * glm::vec3(1, 0, 1));
    glm::vec3 right = glm::normalize(glm::cross(ahead, glm::vec3(0, 1, 0)));
    for (Object* o : soldiers) o->set_position(feet + ahead * 80.0f);  // out of the way until wanted

    // A soldier walking across the view, 4 m off.
    Object& walker = *soldiers[0];
    glm::vec3 start = feet + ahead * 4.0f - right * 2.0f;
    walker.set_rotation(glm::angleAxis(std::atan2(right.x, right.z), glm::vec3(0, 1, 0)));
    for (int i = 0; i < 70; ++i) {
        walker.set_position(start + right * (1.8f * static_cast<float>(i) / 60.0f));
        act(walker, 1);
        face(walker.position() + glm::vec3(0, 1.0f, 0));
        frame();
    }
    auto* pose = walker.get<fw::SoldierPose>();
    EXPECT_GT(pose->speed(), 1.5f);
    glm::ivec2 size;
    Counts walking = count_colours(host.read_pixels(size));
    EXPECT_GT(walking.olive, 2000) << "the uniform is drawn";
    EXPECT_GT(walking.red, 30) << "and the armbands";
    if (std::string out = shot_path("soldier_walking.png"); !out.empty()) {
        EXPECT_TRUE(host.save_screenshot(out));
    }

    // One firing from 5 m, three-quarters on, at the sand beside the player.
    walker.set_position(feet + ahead * 80.0f);
    Object& shooter = *soldiers[1];
    shooter.set_position(feet + ahead * 5.0f + right * 1.5f);
    glm::vec3 aim = feet + right * 3.5f - ahead * 1.0f;
    glm::vec3 to = aim - shooter.position();
    shooter.set_rotation(glm::angleAxis(std::atan2(to.x, to.z), glm::vec3(0, 1, 0)));
    auto& brain = *shooter.get<fw::SoldierBrain>();
    brain.lastSeenTargetPos = aim;
    auto& gun = *shooter.get<game::NPCAttack>();
    Counts firing;
    bool lit = false;
    for (int i = 0; i < 150 && !lit; ++i) {
        act(shooter, 3);
        face(shooter.position() + glm::vec3(0, 1.1f, 0));
        if (i >= 60 && i % 8 == 0) gun.Fire();
        frame();
        if (i >= 100 && gun.muzzleFlash->visible) {
            firing = count_colours(host.read_pixels(size));
            lit = firing.flame > 40;
        }
    }
    EXPECT_TRUE(lit) << "the flash is lit in the frame of a shot";
    EXPECT_GT(shooter.get<fw::SoldierPose>()->shots_seen(), 3);
    if (std::string out = shot_path("soldier_firing.png"); !out.empty()) {
        EXPECT_TRUE(host.save_screenshot(out));
    }

    // A firefight: three soldiers 9 to 15 m off shooting at the player, the player answering;
    // frames until tracers and dust are in the air together.
    glm::vec3 spots[3] = {feet + ahead * 9.0f - right * 3.5f, feet + ahead * 12.0f + right * 1.5f, feet + ahead * 15.0f + right * 5.5f};
    for (int k = 0; k < 3; ++k) {
        soldiers[k]->set_position(spots[k]);
        glm::vec3 d = feet - spots[k];
        soldiers[k]->set_rotation(glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0)));
    }
    auto& health = player.get<fw::PlayerController>()->hitPoints;
    Effects& fx = Effects::of(w);
    int tracers = 0, puffs = 0;
    for (int i = 0; i < 240; ++i) {
        for (int k = 0; k < 3; ++k) {
            act(*soldiers[k], 3);
            auto& b = *soldiers[k]->get<fw::SoldierBrain>();
            // Around the player, low: the rounds kick up the sand in front of him.
            float f = static_cast<float>(i + 17 * k);
            b.lastSeenTargetPos = feet + ahead * (3.5f + std::fmod(f * 0.37f, 3.5f)) + right * (std::sin(f) * 2.5f);
            if ((i + 2 * k) % 6 == 0) soldiers[k]->get<game::NPCAttack>()->Fire();
        }
        // The player's rounds go into the sand short of the middle soldier.
        face(spots[1] - ahead * 1.5f - right * 1.0f + glm::vec3(0, 0.1f, 0));
        if (fw::WeaponBehaviour* gun = fw::WeaponBehaviour::current.get()) gun->TryFire();
        health = 100.0f;  // the picture is of the fight, not of the player falling
        frame();
        tracers = puffs = 0;
        for (const Effect& e : fx.active()) {
            tracers += e.kind == EffectKind::Tracer;
            puffs += e.kind == EffectKind::ImpactPuff;
        }
        if (i > 120 && tracers >= 3 && puffs >= 3) break;
    }
    EXPECT_GE(tracers, 3);
    EXPECT_GE(puffs, 3);
    if (std::string out = shot_path("firefight.png"); !out.empty()) {
        EXPECT_TRUE(host.save_screenshot(out));
    }
}

}  // namespace
}  // namespace sp::testing
