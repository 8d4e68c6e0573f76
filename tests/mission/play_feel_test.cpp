// Classic play in the real mission scene as a player meets it: the HUD's health, rounds, weapon
// picture, hit marker and kill confirmation; the keys for the HUD's buttons; the doubling offer;
// a last kill in the final seconds; soldiers that answer a shot from afar; objects named after
// the fields that hold them.

#include <gtest/gtest.h>

#include "aircraft/SmoothMouseLook.h"
#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "combat/install.h"
#include "mission/AutofireEnabler.h"
#include "framework/player_input.h"
#include "framework/soldier_brain.h"
#include "framework/weapon_behaviour.h"
#include "mission/CountDownTimer.h"
#include "mission/completion/ScoreCounterForCompleteLevel.h"
#include "tests/mission/mission_world.h"

namespace sp::testing {
namespace {

// A mission already in play: the constructor loads the scene and presses the start control, so
// tests begin past the briefing. The autofire setting is written through the prepare hook because
// it has to be in the store before the scene loads; 2 means on and 1 means off. The soldier
// helpers address the Enemy0 group, which is the one level 1 uses.
struct PlayWorld : MissionWorld {
    explicit PlayWorld(int autofire = 2, int level = 1)
        : MissionWorld(level, [=](Store& s) { s.set_int("AutoFire", autofire); }) {
        game::install_combat();
        start();
    }
    Object& soldier(int k) { return get("Enemy0_Soldier" + std::to_string(k)); }
    game::CharacterDamage& health(int k) { return *soldier(k).get<game::CharacterDamage>(); }
    // A player's hit on a soldier, delivered from `from`.
    void shoot(int k, float amount, const glm::vec3& from) {
        Object& s = soldier(k);
        // The hit direction runs from the shooter to the soldier. `from` must differ from the
        // soldier's position, since normalizing a zero vector gives no usable direction.
        health(k).ApplyDamage(amount, glm::normalize(s.position() - from), from, &gc().player->object(), true, false,
                              nullptr, 0.0f);
    }
    void kill(int k) { shoot(k, 1000.0f, gc().player->object().position()); }
    fw::WeaponBehaviour& weapon() { return *fw::WeaponBehaviour::current; }
    // Stands a soldier 8 m in front of the view, facing away.
    void stand_in_view(int k) {
        Object& eye = get("MainCamera");
        glm::vec3 f = eye.forward();
        // Dropping the vertical part keeps the soldier 8 m away along the ground however the view
        // is pitched. A view straight up or down would leave nothing to normalize.
        f.y = 0.0f;
        glm::vec3 at = eye.position() + glm::normalize(f) * 8.0f;
        at.y = get("FPS Player").position().y - 0.9f;
        soldier(k).set_position(at);
    }
};

// Autofire is off here, so rounds are spent only while the test holds fire.
TEST(PlayHud, HealthBarAndRoundsFollowThePlayerAndTheWeaponInHand) {
    PlayWorld m(1);
    EXPECT_TRUE(m.shown("healthBar"));
    EXPECT_TRUE(m.shown("ammoText"));
    EXPECT_EQ(m.text("ammoText"), "30 / 150");
    EXPECT_FLOAT_EQ(m.get("healthBar").get<Image>()->fill_amount, 1.0f);

    m.gc().player->ApplyDamage(30.0f);
    m.step();
    // 30 points off a full 100 leave a fill of 0.7 and the text 70.
    EXPECT_NEAR(m.get("healthBar").get<Image>()->fill_amount, 0.7f, 1e-4f);
    EXPECT_EQ(m.text("healthText"), "70");

    m.gc().player->input->SetFireHeld(true);
    m.step(20);
    // The count is read from the weapon because it depends on the fire rate. The reserve stays at
    // 150 since nothing has been reloaded yet.
    int loaded = m.weapon().bulletsLeft;
    ASSERT_LT(loaded, 30);
    EXPECT_EQ(m.text("ammoText"), std::to_string(loaded) + " / 150");

    // The MP5 runs dry: the pistol comes up, and so do its picture and rounds.
    m.weapon().bulletsLeft = 0;
    m.weapon().ammo = 0;
    // Fire is released before the switch so that the pistol comes up with its full 12 rounds.
    m.gc().player->input->SetFireHeld(false);
    m.step(3);
    EXPECT_EQ(m.weapon().stats.name, "Pistol");
    EXPECT_EQ(m.get("ShowSelectedGun").get<Image>()->sprite, "WeaponPistol");
    EXPECT_EQ(m.text("ammoText"), "12 / 60");
}

TEST(PlayHud, HitMarkerOnALandedShotAndAKillConfirmationThatNamesAHeadShot) {
    PlayWorld m(2);
    EXPECT_FALSE(m.shown("hitMarker"));
    m.stand_in_view(0);
    m.step(10);  // autofire opens up on the soldier in the crosshair
    // Without a shot fired, the marker checks below would say nothing about hits.
    ASSERT_GT(m.weapon().shotsFired, 0);
    EXPECT_TRUE(m.shown("hitMarker"));
    // Both the trigger and the target are taken away, because another landed shot would bring the
    // marker back during the 30 frames.
    m.gc().player->input->fireHold = false;
    m.soldier(0).set_position({0.0f, -50.0f, 0.0f});  // out of the line of fire
    m.step(30);
    EXPECT_FALSE(m.shown("hitMarker")) << "a marker is brief";

    m.kill(1);
    m.step();
    EXPECT_TRUE(m.shown("killText"));
    EXPECT_EQ(m.text("killText"), "KILL");
    m.step(120);
    EXPECT_FALSE(m.shown("killText"));

    // A killing shot on the head, from 20 m: it counts, and the confirmation says so.
    Object& head = *m.soldier(2).find_child("Head");
    auto* zone = head.get<game::LocationDamage>();
    ASSERT_NE(zone, nullptr);
    glm::vec3 from = head.position() + glm::vec3(20.0f, 0.0f, 0.0f);
    // The counter is static, so the test compares it with its earlier value instead of expecting
    // 1.
    int before = game::LocationDamage::HeadShotCounter;
    // The damage goes to the head's own zone and not to the soldier, as that is the path that
    // counts a head shot. The direction is -x because the shot comes from 20 m along +x.
    zone->ApplyDamage(1000.0f, glm::vec3(-1, 0, 0), from, &m.gc().player->object(), true, false);
    m.step();
    EXPECT_EQ(game::LocationDamage::HeadShotCounter, before + 1);
    // The kill text reads the same as for a body shot; the separate panel is what tells the two
    // apart.
    EXPECT_EQ(m.text("killText"), "KILL");
    EXPECT_TRUE(m.shown("HeadShotPanel")) << "the head shot says so";
}

TEST(Autofire, OneGlanceAtASoldierThenTheSkySpendsNothingMore) {
    PlayWorld m(2);
    m.stand_in_view(0);
    m.step(6);
    int fired = m.weapon().shotsFired;
    ASSERT_GT(fired, 0);
    m.gc().mouseLookComponent->rotationY = 60.0f;  // look up, away from everything
    // Half a second lets the view turn and the firing stop before the baseline is taken. Up to
    // five shots are tolerated in that time, but none in the 600 frames after it.
    m.step(30);
    int after_turn = m.weapon().shotsFired;
    m.step(600);
    EXPECT_EQ(m.weapon().shotsFired, after_turn) << "ten seconds at the sky";
    EXPECT_LT(after_turn - fired, 6) << "it stopped as soon as the view left the soldier";
}

TEST(DesktopKeys, FSwitchesAutofireAndPPausesAndResumes) {
    PlayWorld m(2);
    m.step(1, "F");
    EXPECT_FALSE(game::AutofireEnabler::autofire);
    // Switching off is stored as 1, not 0, and brings up the manual fire button.
    EXPECT_EQ(m->store().get_int("AutoFire", 0), 1);
    EXPECT_TRUE(m.shown("FireBtn0"));
    m.step(1, "F");
    EXPECT_TRUE(game::AutofireEnabler::autofire);

    m.step(1, "P");
    EXPECT_TRUE(m.shown("GamePausePanel"));
    EXPECT_EQ(m->time().scale, 0.0f);
    // The mission is paused at this point, so the key must leave the setting as the second F press
    // left it.
    m.step(1, "F");
    EXPECT_TRUE(game::AutofireEnabler::autofire) << "the pause panel is up: F waits";
    m.step(1, "P");
    EXPECT_FALSE(m.shown("GamePausePanel"));
    EXPECT_EQ(m->time().scale, 1.0f);
}

// Uses MissionWorld directly, since PlayWorld would already have closed the briefing. No AutoFire
// value is stored, so this also shows that autofire is on by default.
TEST(DesktopKeys, KeysWaitWhileTheBriefingIsOpen) {
    MissionWorld m(1);
    m.step();
    m.step(1, "P");
    m.step(1, "F");
    EXPECT_FALSE(m.shown("GamePausePanel"));
    EXPECT_TRUE(game::AutofireEnabler::autofire);
    EXPECT_TRUE(m.shown("HomeBtn")) << "the briefing's own way home";
    EXPECT_NE(m.text("ControlsHint").find("F autofire"), std::string::npos);
}

TEST(Victory, ALastKillInTheFinalSecondsWinsTheLevel) {
    PlayWorld m;
    m.kill(0);
    m.kill(1);
    // One second is left when the last soldier falls, and the 5 s run after it would reach time
    // over if the clock kept going. The 1e-4 tolerance is far below one frame, so not even a
    // single tick may be taken off after the kill.
    game::CountDownTimer::instance->totalTime = 1.0f;
    m.kill(2);
    m.run_until(m->time().time + 5.0);
    EXPECT_FALSE(game::GameController::isGameover);
    EXPECT_TRUE(game::GameController::isLevelComplete);
    EXPECT_TRUE(m.shown("LevelCompletePanel"));
    EXPECT_FALSE(m.shown("GameOverPanel"));
    EXPECT_NEAR(game::CountDownTimer::instance->totalTime, 1.0f, 1e-4f) << "the clock stopped at the kill";
}

TEST(Victory, DoublingOfferStopsAfterThreePaidVideos) {
    PlayWorld m;
    m->device().override_memory_mb(4096);
    m.gc().LevelComplete();
    m.step();
    Object& x2 = m.get("x2Btn");
    // Lookup by the tag x2 and lookup by the name x2Btn must lead to the same object.
    EXPECT_EQ(m->find_with_tag("x2"), &x2);
    auto* ads = game::AdManager::Instance(*m);
    ASSERT_NE(ads, nullptr);
    // A player who taps the offer whenever it can be tapped, and every video pays.
    for (int i = 0; i < 7; ++i) {
        if (!x2.get<Button>()->interactable) continue;
        x2.get<Button>()->click();
        // Pays the reward directly in place of playing a video. Seven rounds are tried, but the
        // button stops being interactable after three, so the total doubles three times: 1100,
        // 2200, 4400, 8800.
        ads->RewardedAdReward();
    }
    EXPECT_FALSE(x2.get<Button>()->interactable);
    EXPECT_EQ(game::ScoreCounterForCompleteLevel::instance->total, 1100 * 8);
}

TEST(SoldierBrains, ASoldierShotFromAfarTurnsAndHuntsThePlayer) {
    PlayWorld m;
    Object& player = m.gc().player->object();
    glm::vec3 start = m.soldier(0).position();
    float before = glm::distance(start, player.position());
    // Had he started within sight, he could have found the player unaided, and the test would not
    // show that the shot alerted him.
    ASSERT_GT(before, 45.0f) << "beyond the soldier's sight";
    // 10 points wound the soldier without killing him, and the player's position as the origin
    // makes the shot a distant one.
    m.shoot(0, 10.0f, player.position());
    auto* brain = m.soldier(0).get<fw::SoldierBrain>();
    EXPECT_EQ(brain->target.get(), &player);
    m.run_until(m->time().time + 4.0);
    // Closing more than 5 m in 4 s asks for an average above 1.25 m/s, so turning on the spot is
    // not enough.
    EXPECT_LT(glm::distance(m.soldier(0).position(), player.position()), before - 5.0f) << "it comes for him";
}

TEST(MissionScene, ObjectsAreNamedAfterTheFieldsThatHoldThem) {
    MissionWorld m(1);
    game::GameController& gc = m.gc();
    // Component fields are named through the object that carries them, while object fields are
    // asked directly by the next helper. An unset field yields "(none)", so it fails the
    // comparison instead of being dereferenced.
    auto name = [](const auto& ref) { return ref ? ref->object().name() : std::string("(none)"); };
    auto obj_name = [](const Ref<Object>& ref) { return ref ? ref->name() : std::string("(none)"); };
    EXPECT_EQ(name(gc.gameOverText), "gameOverText");
    EXPECT_EQ(name(gc.TotalgoldOver), "TotalgoldOver");
    EXPECT_EQ(name(gc.TotalgoldPause), "TotalgoldPause");
    EXPECT_EQ(name(gc.Totalgold), "Totalgold");
    EXPECT_EQ(name(gc.Head_Shots), "Head_Shots");
    EXPECT_EQ(name(gc.EnemiesLeft), "EnemiesLeft");
    EXPECT_EQ(name(gc.TotalEnemies), "TotalEnemies");
    EXPECT_EQ(name(gc.ObjText), "ObjText");
    EXPECT_EQ(name(gc.fps), "fps");
    EXPECT_EQ(name(gc.ShowSelectedGun), "ShowSelectedGun");
    EXPECT_EQ(name(gc.AutoFire), "AutoFire");
    EXPECT_EQ(name(gc.AutoFireChild), "AutoFireChild");
    EXPECT_EQ(name(gc.sensitivitySlider), "sensitivitySlider");
    for (auto [ref, expected] : {std::pair{&gc.HUD, "HUD"}, std::pair{&gc._Level, "_Level"},
                                 std::pair{&gc.MainCanvas, "MainCanvas"}, std::pair{&gc.x2Btn, "x2Btn"},
                                 std::pair{&gc.nextbtn, "nextbtn"}, std::pair{&gc.GameOverPanel, "GameOverPanel"},
                                 std::pair{&gc.GamePausePanel, "GamePausePanel"},
                                 std::pair{&gc.LevelCompletePanel, "LevelCompletePanel"},
                                 std::pair{&gc.classicCompletionPanel, "classicCompletionPanel"},
                                 std::pair{&gc.VictoryPanel, "VictoryPanel"}, std::pair{&gc.LoadingPanel, "LoadingPanel"},
                                 std::pair{&gc.gameOverEffect, "gameOverEffect"}, std::pair{&gc.TDM_Bar, "TDM_Bar"},
                                 std::pair{&gc.Classic_Bar, "Classic_Bar"}})
        EXPECT_EQ(obj_name(*ref), expected);
    // Array fields take the element's index as a suffix, counted from 0: obj0, obj1 and so on.
    for (std::size_t i = 0; i < gc.obj.size(); ++i) EXPECT_EQ(obj_name(gc.obj[i]), "obj" + std::to_string(i));
    for (std::size_t i = 0; i < gc.FireBtn.size(); ++i) EXPECT_EQ(obj_name(gc.FireBtn[i]), "FireBtn" + std::to_string(i));
    EXPECT_EQ(obj_name(gc.player->crosshairObj), "crosshairObj");
    EXPECT_EQ(obj_name(gc.player->victoryEffectImage), "victoryEffectImage");
    EXPECT_EQ(obj_name(gc.player->victoryEffectText), "victoryEffectText");
}

}  // namespace
}  // namespace sp::testing
