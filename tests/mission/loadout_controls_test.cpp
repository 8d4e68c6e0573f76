/*
 * Covers the controls a player can change around a mission: automatic fire, the carried weapon,
 * sensitivity, music, vibration and the on-screen hints. Settings are mostly checked in two
 * places, the live value and the stored key, since the next mission reads the stored one. Store
 * values are seeded before the mission is built, whereas weapon counts and hint flags are set on
 * the running scene and followed by a few frames. The hint tests use a frame of 1/64 s, so frame
 * counts convert exactly to seconds, except where only the open briefing matters.
 */
#include <gtest/gtest.h>

#include "aircraft/SmoothMouseLook.h"
#include "framework/weapon_behaviour.h"
#include "framework/weapon_inventory.h"
#include "frontend/Vibration.h"
#include "mission/AutofireEnabler.h"
#include "mission/PickUpBtn.h"
#include "mission/TextBlinker.h"
#include "tests/mission/mission_world.h"

namespace sp::testing {
namespace {

using game::AutofireEnabler;

// A stored 1 is the one tested value that means manual fire. An absent key, 2 and the unexpected 7
// all turn automatic fire on.
TEST(MissionAutofire, StoredChoiceDecidesTheButtons) {
    struct Case {
        int stored;  // -1: never stored
        bool on;
    };
    for (Case c : {Case{-1, true}, Case{1, false}, Case{2, true}, Case{7, true}}) {
        MissionWorld m(1, [&](Store& s) {
            if (c.stored >= 0) s.set_int("AutoFire", c.stored);
        });
        m.start();
        SCOPED_TRACE("AutoFire = " + std::to_string(c.stored));
        EXPECT_EQ(AutofireEnabler::autofire, c.on);
        // The choice is written back in its plain form, so an absent key or a stored 7 reads 2
        // afterwards.
        EXPECT_EQ(m->store().get_int("AutoFire", 0), c.on ? 2 : 1);
        // The fire buttons are needed for manual fire and are hidden while the weapon fires by
        // itself.
        EXPECT_EQ(m.shown("FireBtn0"), !c.on);
        EXPECT_EQ(m.shown("FireBtn1"), !c.on);
        EXPECT_EQ(m.get("AutoFire").get<Image>()->sprite, c.on ? "AutoOn" : "AutoOff");
        EXPECT_EQ(m.get("AutoFireChild").get<Image>()->sprite, c.on ? "ClickedOn" : "ClickedOff");
    }
}

TEST(MissionAutofire, TheHudButtonToggles) {
    MissionWorld m(1, [](Store& s) { s.set_int("AutoFire", 1); });
    m.start();
    // Starts from manual fire and clicks twice, so both directions are seen and the second click
    // must restore the button, the sprite and the stored 1.
    m.get("AutoFire").get<Button>()->click();
    EXPECT_TRUE(AutofireEnabler::autofire);
    EXPECT_EQ(m->store().get_int("AutoFire", 0), 2);
    EXPECT_FALSE(m.shown("FireBtn0"));
    m.get("AutoFire").get<Button>()->click();
    EXPECT_FALSE(AutofireEnabler::autofire);
    EXPECT_EQ(m->store().get_int("AutoFire", 0), 1);
    EXPECT_TRUE(m.shown("FireBtn0"));
    EXPECT_EQ(m.get("AutoFire").get<Image>()->sprite, "AutoOff");
}

TEST(AutofireSwitch, AppliesTheStoredChoiceWhenCreated) {
    struct Case {
        int stored;
        bool on;
    };
    for (Case c : {Case{-1, true}, Case{1, false}, Case{2, true}}) {
        TestWorld w;
        if (c.stored >= 0) w->store().set_int("AutoFire", c.stored);
        Object& on = w->create("AutoOnIndicator");
        Object& off = w->create("AutoOffIndicator");
        Object& sw = w->create("AutofireSwitch");
        // The two indicators are assigned between begin_build and end_build, so they are in place
        // when the build ends. The checks then follow without a frame, which means the stored
        // choice is applied on creation.
        w->begin_build();
        auto& e = sw.add<AutofireEnabler>();
        // The order counts: the first entry is shown for automatic fire and the second for manual
        // fire.
        e.btn = {&on, &off};
        w->end_build();
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(AutofireEnabler::Instance.get(), &e);
        EXPECT_EQ(AutofireEnabler::autofire, c.on) << "a stored 1 stays manual fire";
        EXPECT_EQ(w->store().get_int("AutoFire", 0), c.on ? 2 : 1);
        EXPECT_EQ(on.active_self(), c.on);
        EXPECT_EQ(off.active_self(), !c.on);
        // In the case that is already manual this repeats the current state, which must leave the
        // off indicator showing.
        e.AutoFireOff();
        EXPECT_FALSE(AutofireEnabler::autofire);
        EXPECT_TRUE(off.active_self());
    }
}

// The pistol takes over when the magazine and the reserve are both used up. 0 with 30 in reserve
// keeps the weapon, as does 3 with none in reserve, while -1 and -2 count as empty. The grenade
// stays in hand even at 0 and 0.
TEST(MissionLoadout, PistolFallbackOncePerMissionAndNeverForTheGrenade) {
    struct Case {
        int weapon;
        int bullets, ammo;
        bool replaced;
    };
    const Case cases[] = {
        {1, 0, 30, false}, {1, 0, 0, true}, {1, -1, -2, true}, {fw::kGrenadeIndex, 0, 0, false}, {0, 3, 0, false},
    };
    for (const Case& c : cases) {
        MissionWorld m(1);
        m.start();
        fw::WeaponInventory& inv = *m.gc().weapons;
        inv.SelectWeapon(c.weapon);
        auto empty_current = [&](int bullets, int ammo) {
            // The counts are written to whichever weapon is current, so the weapon has to be
            // selected before this is called.
            fw::WeaponBehaviour::current->bulletsLeft = bullets;
            fw::WeaponBehaviour::current->ammo = ammo;
        };
        empty_current(c.bullets, c.ammo);
        m.step(3);
        SCOPED_TRACE(fw::WeaponBehaviour::current->object().name() + " " + std::to_string(c.bullets) + "/" +
                     std::to_string(c.ammo));
        EXPECT_EQ(inv.activeIndex(), c.replaced ? fw::kPistolIndex : c.weapon);
        // Cases without a replacement end here, because the second round below tests a fallback
        // that has already been used.
        if (!c.replaced) continue;
        // The same weapon is taken up and emptied again in the same mission; this time it must
        // stay in hand.
        inv.SelectWeapon(c.weapon);
        empty_current(0, 0);
        m.step(3);
        EXPECT_EQ(inv.activeIndex(), c.weapon) << "once per mission";
    }
    MissionWorld dead(1);
    dead.start();
    game::GameController::isGameover = true;
    // The weapon meets the condition for the fallback, so the lost mission is the only thing left
    // to hold it back.
    fw::WeaponBehaviour::current->bulletsLeft = fw::WeaponBehaviour::current->ammo = 0;
    int before = dead.gc().weapons->activeIndex();
    dead.step(2);
    EXPECT_EQ(dead.gc().weapons->activeIndex(), before) << "nothing after the mission is lost";
}

// An absent key shows Weapon0 and a stored "2" shows Weapon2. Numbers without a picture here, such
// as "5" and "12", leave the image as it was.
TEST(MissionLoadout, StartControlShowsTheEquippedWeaponMirrored) {
    struct Case {
        const char* stored;  // nullptr: never stored
        const char* sprite;
    };
    const Case cases[] = {
        {nullptr, "Weapon0"}, {"", "Weapon0"},   {"0", "Weapon0"},   {"2", "Weapon2"},
        {"4", "Weapon4"},  {"5", "scene_picture"}, {"12", "scene_picture"},
    };
    for (const Case& c : cases) {
        MissionWorld m(1, [&](Store& s) {
            if (c.stored) s.set_string("PreviousSelectedWeapon", c.stored);
        });
        m.step();
        // Puts in a recognisable sprite after the scene's own setup and before the start, so its
        // survival shows that start did not touch the image.
        m.get("ShowSelectedGun").get<Image>()->sprite = "scene_picture";
        m.start();
        EXPECT_EQ(m.get("ShowSelectedGun").get<Image>()->sprite, c.sprite) << (c.stored ? c.stored : "absent");
        // The negative x scale turns the picture to face the other way without a second sprite.
        EXPECT_EQ(m.get("ShowSelectedGun").local_scale(), glm::vec3(-1, 1, 1));
        EXPECT_FALSE(m.shown("MainCanvas"));
        EXPECT_FALSE(m.gc().ObjCheck);
        EXPECT_TRUE(m.shown("obj0"));
        EXPECT_TRUE(m.shown("obj4"));
        EXPECT_FALSE(m.shown("Fraction"));
    }
}

TEST(MissionControls, SensitivitySliderAndReset) {
    MissionWorld m(1, [](Store& s) {
        // The flag marks an earlier first play, so the stored 6.0 is kept; a flag of 0 would reset
        // it to the default of 4.0.
        s.set_int("FirstPlay", 1);
        s.set_float("Sensitivity", 6.0f);
    });
    m.step();
    auto& look = *m.gc().mouseLookComponent;
    Slider& slider = *m.gc().sensitivitySlider;
    EXPECT_FLOAT_EQ(slider.value(), 4.0f) << "the slider starts at its scene value";
    EXPECT_FLOAT_EQ(look.sensitivity, 6.0f);
    // Moving the slider changes the live sensitivity and the store in the same call, while
    // sensitivityAmt follows after a frame.
    slider.set_value(7.25f);
    EXPECT_FLOAT_EQ(look.sensitivity, 7.25f);
    EXPECT_FLOAT_EQ(m->store().get_float("Sensitivity", 0), 7.25f);
    m.step();
    EXPECT_FLOAT_EQ(look.sensitivityAmt, 7.25f) << "the view turns at the new rate from the next frame";
    m.gc().ResetSensitivity();
    EXPECT_FLOAT_EQ(look.sensitivity, 4.0f);
    EXPECT_FLOAT_EQ(m->store().get_float("Sensitivity", 0), 4.0f);
}

TEST(MissionControls, MusicAndVibrationButtons) {
    MissionWorld m(1);
    m.step();
    m.gc().MusicOff();
    EXPECT_EQ(m->store().get_int("isMusicOff", 0), 1);
    m.gc().MusicOn();
    // The fallback is the opposite of the expected value, so a missing key would fail the check.
    EXPECT_EQ(m->store().get_int("isMusicOff", 1), 0);
    // On buzzes once as feedback and is kept; off is kept and silences every later buzz.
    int before = m->device().vibrations();
    m.gc().VibOn();
    EXPECT_EQ(m->device().vibrations(), before + 1);
    EXPECT_EQ(m->store().get_int("isVibrationOff", 1), 0);
    m.gc().VibOff();
    EXPECT_EQ(m->store().get_int("isVibrationOff", 0), 1);
    // The count stays at one above the start, so neither VibOff nor this call reached the device.
    game::Vibration::Vibrate(*m, 200);
    EXPECT_EQ(m->device().vibrations(), before + 1);
}

// The game has no pick-ups yet, so the scene carries no hint; a scene that adds one wires it
// to the controller's field as this fixture does.
Image& pick_up_hint(MissionWorld& m) {
    // The hint hangs under the HUD and its label under the hint. The returned image belongs to the
    // world and is valid no longer than its scene.
    Object& hint = m->create("PickUpText", m.gc().HUD.get());
    Image& img = hint.add<Image>();
    m->create("PickUpTextLabel", &hint).add<Label>().text = "Tap to pick up";
    m.gc().PickUpText = &hint;
    return img;
}

TEST(MissionHints, NoPickUpHintInTheSceneWithoutPickUps) {
    MissionWorld m(1);
    m.start();
    EXPECT_EQ(m->find_any("PickUpText"), nullptr);
    m.step(200);  // nothing to hint at, nothing scheduled for it
    // Looks through the pending operations too, since a timer for the absent hint would leave no
    // mark on the screen.
    for (const auto& s : m->scheduled()) EXPECT_NE(s.operation, "FalsePickupText");
}

TEST(MissionHints, PickUpHintHidesThreeSecondsAfterItAppears) {
    MissionWorld m(1);
    m.dt = 1.0f / 64.0f;
    m.start();
    Image& img = pick_up_hint(m);
    Label& text = *m.get("PickUpTextLabel").get<Label>();
    // Both flags are raised after the start, so the three seconds count from here.
    img.enabled_flag = text.enabled_flag = true;
    m.step(190);  // 2.97 s
    EXPECT_TRUE(img.enabled_flag);
    // 190 frames are 2.97 s and 194 are 3.03 s, so the hint is hidden between the two checks.
    m.step(4);
    EXPECT_FALSE(img.enabled_flag);
    EXPECT_FALSE(text.enabled_flag);
    EXPECT_TRUE(m.shown("PickUpText")) << "the object itself stays";
}

TEST(MissionHints, PickUpHintWaitsWhileTheBriefingIsOpen) {
    MissionWorld m(1);
    m.step();
    Image& img = pick_up_hint(m);
    img.enabled_flag = true;
    // No start is called, so the briefing stays open for all 400 frames and the countdown must not
    // begin.
    m.step(400);
    EXPECT_TRUE(img.enabled_flag);
}

TEST(MissionHints, RunHintBlinksForFiveSecondsAfterTheStart) {
    MissionWorld m(1);
    m.dt = 1.0f / 64.0f;
    m.step(400);  // the briefing may last; the hint's five seconds start with play
    m.start();
    std::vector<std::string> texts;
    // Takes eight samples, 16 frames or 0.25 s apart. Two blank samples followed by two with text
    // make half a second for each phase of the blink.
    for (int i = 0; i < 64 * 2; i += 16) {
        texts.push_back(m.text("TapToRunFast"));
        m.step(16);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"", "", "Tap to run fast", "Tap to run fast", "", "", "Tap to run fast",
                                               "Tap to run fast"}));
    // The sampling used 128 frames. These 184 bring the total to 312, or 4.875 s, and the 16 below
    // to 328, or 5.125 s, on either side of the 5 s limit.
    m.step(64 * 3 - 8);
    EXPECT_NE(m->find_any("TapToRunFast"), nullptr);
    m.step(16);
    EXPECT_EQ(m->find_any("TapToRunFast"), nullptr) << "gone 5 s after it appeared";
}

TEST(MissionHints, PickUpKeepsItsDistanceToThePlayer) {
    TestWorld w;
    Object& player = w->create("FPS Player");
    player.set_position({3, 0, 4});
    Object& pick = w->create("AmmoBox");
    auto& p = pick.add<game::PickUpBtn>();
    w.frames(1);
    EXPECT_EQ(game::PickUpBtn::Instance.get(), &p);
    // The box is left at its default position and the player stands at (3, 0, 4), which gives the
    // square root of 9 + 16, or 5. The move to (0, 0, 2) makes it 2.
    EXPECT_FLOAT_EQ(p.dist, 5.0f);
    player.set_position({0, 0, 2});
    w.frames(1);
    EXPECT_FLOAT_EQ(p.dist, 2.0f);
    // A world without a player must run its frames normally and leave the distance at 0.
    TestWorld empty;
    auto& lonely = empty->create("AmmoBox").add<game::PickUpBtn>();
    empty.frames(2);
    EXPECT_FLOAT_EQ(lonely.dist, 0.0f);
}

}  // namespace
}  // namespace sp::testing
