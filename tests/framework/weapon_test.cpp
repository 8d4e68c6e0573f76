/*
 * Plays the player's weapons in a frame-stepped world and checks firing rate, magazine arithmetic,
 * selection, hits, recoil and zoom, then the JSON table that describes the weapons. SetUp makes a
 * floor and a player and takes the weapon that is current as the gun, whose stats the tests
 * overwrite before they press fire. ShotTest adds a target whose damage receivers write into one
 * shared journal, so the order of calls can be compared. The table tests need no world: they parse
 * text and look at the errors and entries that come out.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/paths.h"
#include "engine/graphics/camera.h"
#include "engine/store/store.h"
#include "framework/impact_effects.h"
#include "framework/look_control.h"
#include "framework/props.h"
#include "framework/weapon_behaviour.h"
#include "framework/weapon_inventory.h"
#include "tests/framework/fixture.h"

namespace sp::fw::testing {
namespace {

// Records the recoil the weapons feed the look.
class LookStandIn : public Component, public LookControl {
    SP_COMPONENT(LookStandIn)
public:
    float recoilX = 0, recoilY = 0, movedTime = -1;
    float kickedX = 0, kickedY = 0;  // everything ever fed in, before any recovery
    float sensitivity = 4.0f, sensitivityAmt = 4.0f;
    bool third = false;
    void AddRecoil(float x, float y) override { recoilX += x, recoilY += y, kickedX += x, kickedY += y; }
    // Takes a share of what is left, so the kick fades in ever smaller steps: a share of 0.25
    // turns 1.2 into 0.9. The kicked totals stay as they were, which lets a test read the whole
    // kick after the fade has begun.
    void RecoverRecoil(float share) override { recoilX -= recoilX * share, recoilY -= recoilY * share; }
    void SetPlayerMovedTime(float t) override { movedTime = t; }
    void SetThirdPerson(bool on) override { third = on; }
    float Sensitivity() const override { return sensitivity; }
    void SetSensitivityAmt(float a) override { sensitivityAmt = a; }
};

struct WeaponTest : FrameworkTest {
    PlayerController* p = nullptr;
    WeaponBehaviour* gun = nullptr;
    void SetUp() override {
        floor();
        p = &player();
        w.frames(1);
        gun = WeaponBehaviour::current.get();
        // A fatal failure in SetUp keeps the test body from running, so no test reaches a null
        // gun.
        ASSERT_NE(gun, nullptr);
        gun->stats.spread = 0.0f;
    }
    void hold(float s) {
        p->input->SetFireHeld(true);
        w.seconds(s);
        // One more frame runs with the trigger up, so the next hold starts from a released
        // trigger.
        p->input->SetFireHeld(false);
        w.frames(1);
    }
};

TEST_F(WeaponTest, HeldFireShootsAtTheWeaponsRateNotTheFrames) {
    struct Case {
        float fireRate;
        int frames;
        int shots;
    };
    // Shots at the first frame and every fireRate after, at 60 frames a second.
    const Case cases[] = {{0.1f, 63, 11}, {0.075f, 93, 21}, {0.25f, 66, 5}};
    // At 60 frames a second 0.075 s is 4.5 frames, so twenty intervals take 90 frames and 21 shots
    // fit into 93; a weapon that rounded each wait up to 5 frames would manage only 19. At 0.1 s a
    // shot comes every 6 frames, ten intervals take 60, and 11 shots fit into 63.
    for (const Case& c : cases) {
        gun->stats.fireRate = c.fireRate;
        gun->stats.magazine = gun->bulletsLeft = 500;
        gun->shotsFired = 0;
        p->input->SetFireHeld(true);
        w.frames(c.frames);
        p->input->SetFireHeld(false);
        // Shows that nothing fires after the release, and lets the wait between shots run out so
        // the next case fires on its first frame.
        w.seconds(1.0f);
        EXPECT_EQ(gun->shotsFired, c.shots) << "fire rate " << c.fireRate;
        EXPECT_EQ(gun->bulletsLeft, 500 - c.shots);
    }
}

TEST_F(WeaponTest, MagazineEmptiesThenReloadsFromSpareAmmunition) {
    gun->stats.fireRate = 0.1f;
    gun->stats.magazine = gun->bulletsLeft = 5;
    gun->stats.reloadTime = 1.0f;
    gun->ammo = 7;
    hold(0.6f);
    EXPECT_EQ(gun->shotsFired, 5);
    EXPECT_EQ(gun->bulletsLeft, 0);
    EXPECT_TRUE(gun->reloading) << "an empty magazine reloads by itself";
    EXPECT_EQ(gun->ammo, 7) << "the rounds move only when the reload is done";
    hold(0.3f);
    EXPECT_EQ(gun->shotsFired, 5) << "no shots while reloading";
    // The fifth shot falls at about 0.4 s. The 1 s reload is still running when the second hold
    // ends at about 0.9 s, and is done by the end of this wait at about 1.5 s.
    w.seconds(0.6f);
    EXPECT_FALSE(gun->reloading);
    EXPECT_EQ(gun->bulletsLeft, 5);
    EXPECT_EQ(gun->ammo, 2);
    hold(0.6f);
    w.seconds(1.1f);
    EXPECT_EQ(gun->shotsFired, 10);
    EXPECT_EQ(gun->bulletsLeft, 2) << "the last of the spare rounds";
    EXPECT_EQ(gun->ammo, 0);
    hold(1.0f);
    // Five rounds in the magazine and seven spare make twelve shots in all.
    EXPECT_EQ(gun->shotsFired, 12);
    EXPECT_EQ(gun->bulletsLeft, 0);
    EXPECT_FALSE(gun->reloading) << "nothing left to reload";
}

TEST_F(WeaponTest, ReloadOnDemandTopsUpAndIsAbandonedWhenTheWeaponIsPutAway) {
    gun->stats.magazine = 5;
    gun->bulletsLeft = 3;
    gun->ammo = 10;
    gun->stats.reloadTime = 1.0f;
    gun->Reload();
    w.seconds(1.1f);
    EXPECT_EQ(gun->bulletsLeft, 5);
    EXPECT_EQ(gun->ammo, 8);
    gun->Reload();
    EXPECT_FALSE(gun->reloading) << "a full magazine needs no reload";
    gun->bulletsLeft = 1;
    gun->Reload();
    EXPECT_TRUE(gun->reloading);
    p->inventory->SelectPistol();
    // Longer than the 1 s reload, so one that was still running would have filled the magazine by
    // now.
    w.seconds(1.5f);
    EXPECT_FALSE(gun->reloading);
    EXPECT_EQ(gun->bulletsLeft, 1) << "switching away lost the reload";
    EXPECT_EQ(gun->ammo, 8);
}

TEST_F(WeaponTest, InventoryFollowsTheStoredChoiceTheFieldAndTheSwitch) {
    struct Case {
        int stored;
        const char* expected;
    };
    // A stored 9 lies past the last index, 7, and 6 is the pistol, which is not taken as a stored
    // choice; both fall back to entry 0. Each player made here takes over the shared current
    // weapon from the one SetUp made.
    for (const Case& c : {Case{2, "M16"}, Case{4, "Sniper Rifle"}, Case{9, "MP5"}, Case{6, "MP5"}}) {
        w->store().set_int("SelectedWeapon", c.stored);
        PlayerController& q = player({10, 0.9f, 0});
        EXPECT_EQ(WeaponBehaviour::current->name(), c.expected) << "stored " << c.stored;
        EXPECT_TRUE(WeaponBehaviour::current->object().active_self());
        w->destroy(q.object());
    }
    w->store().set_int("SelectedWeapon", 2);
    WeaponInventory& inv = *player({10, 0.9f, 0}).inventory;
    inv.SelectPistol();
    EXPECT_EQ(WeaponBehaviour::current->name(), "Pistol");
    EXPECT_FALSE(inv.weapon(2)->object().active_self());
    w->store().set_int("SelectedWeapon", 3);
    inv.SelectCurrentWeapon();
    EXPECT_EQ(WeaponBehaviour::current->name(), "LMG-KAC") << "re-selection reads the store again";
    inv.currentWeapon = 1;
    w.frames(1);
    EXPECT_EQ(WeaponBehaviour::current->name(), "AK-47");
    std::vector<std::string> cycle;
    // From index 1 the switch goes up through 2, 3 and the pistol to the grenade. Indices 4 and 5
    // were never chosen by this player and are skipped, while the grenade comes up without having
    // been chosen.
    for (int i = 0; i < 4; ++i) {
        inv.NextWeapon();
        cycle.push_back(WeaponBehaviour::current->name());
    }
    EXPECT_EQ(cycle, (std::vector<std::string>{"M16", "LMG-KAC", "Pistol", "Frag Grenade"}))
        << "the switch cycles through the weapons held so far";
}

// A shot straight ahead at a target on a layer, carrying the given receivers.
struct ShotTest : WeaponTest {
    Journal journal;
    Object* target = nullptr;
    void aim_at(int layer) {
        glm::vec3 eye = w->find("FPS Player/Lean/MainCamera")->position();
        // Straight ahead along z, which holds as long as the test has not turned the player. An
        // earlier target has to be destroyed first, or it would stand in the same place.
        target = &box("Target", eye + glm::vec3(0, 0, 6), {1, 1, 1}, layer);
    }
    // Needs aim_at first, since the target is null until then. The receivers write into the one
    // journal, so its lines show the order of the calls.
    template <class T>
    void add(const char* label) {
        auto& r = target->add<T>();
        r.journal = &journal;
        r.label = label;
    }
    void shoot() {
        p->input->PressFire();
        w.frames(2);
    }
};

TEST_F(ShotTest, LayerThirteenHitReachesEachDamageComponentOnceInItsOrder) {
    struct Case {
        std::vector<const char*> added;
        std::vector<std::string> order;
    };
    // The receivers are added in another order than they answer in: Location before Character
    // still gives Character first. Comparing the whole list also rules out a second call.
    const Case cases[] = {
        {{"Simple"}, {"Simple"}},
        {{"Location", "Character"}, {"Character", "Location"}},
        {{"Simple", "Location", "Character"}, {"Character", "Location", "Simple"}},
    };
    for (const Case& c : cases) {
        journal = {};
        aim_at(13);
        for (const char* a : c.added) {
            std::string s = a;
            if (s == "Character") add<CharacterStandIn>(a);
            else if (s == "Location") add<LocationStandIn>(a);
            else add<SimpleStandIn>(a);
        }
        int before = gun->shotsFired;
        shoot();
        EXPECT_EQ(gun->shotsFired, before + 1);
        EXPECT_EQ(journal.lines, c.order);
        for (const Hit& h : journal.hits) {
            EXPECT_FLOAT_EQ(h.damage, gun->stats.damage);
            EXPECT_TRUE(h.isPlayer);
            EXPECT_FALSE(h.isExplosion);
            EXPECT_EQ(h.attacker.get(), &gun->object());
            EXPECT_NEAR(glm::distance(h.attackerPos, w->find("FPS Player/Lean/MainCamera")->position()), 0.0f, 1e-4f);
        }
        w->destroy(*target);
        w.seconds(0.5f);
    }
}

TEST_F(ShotTest, ShotDrawsTracerAndImpactAndKicksTheLook) {
    auto& look = w->create("Look").add<LookStandIn>();
    aim_at(13);
    add<CharacterStandIn>("Character");
    gun->stats.recoil = 1.2f;
    shoot();
    auto* fx = w->find_any("Weapons")->get<ImpactEffects>();
    EXPECT_EQ(fx->tracersDrawn, 1);
    EXPECT_EQ(fx->impactsDrawn, 1);
    EXPECT_FLOAT_EQ(look.kickedY, 1.2f);
    // The upward kick is the full recoil, while the sideways one stays within 0.3, here a quarter
    // of 1.2, with a little room for rounding.
    EXPECT_LE(std::abs(look.kickedX), 0.3f + 1e-6f);
    EXPECT_GT(look.recoilY, 0.0f);
    EXPECT_LT(look.recoilY, 1.2f) << "the kick starts to fade on the next frame";
    w.seconds(1.0f);
    EXPECT_LT(look.recoilY, 0.01f) << "and is gone a moment later";
    EXPECT_EQ(sounds_named(gun->stats.sound), 1);
}

TEST_F(ShotTest, OnOtherLayersOnlyPropsTakeTheShotAndAShotRuleCanClaimIt) {
    aim_at(0);
    add<CharacterStandIn>("Character");
    auto& crate = target->add<BreakableProp>();
    crate.hitPoints = 100;
    shoot();
    EXPECT_TRUE(journal.lines.empty()) << "damage components answer layer-13 hits only";
    EXPECT_FLOAT_EQ(crate.hitPoints, 100 - gun->stats.damage);
    w->destroy(*target);
    w.seconds(0.5f);

    aim_at(13);
    add<CharacterStandIn>("Character");
    std::vector<Object*> claimed;
    // Returning true claims the hit: the rule has seen the target, and its damage receivers are
    // then passed over.
    p->hooks.shotRules.add([&](const Hit& h) {
        claimed.push_back(h.object);
        return true;
    });
    shoot();
    EXPECT_EQ(claimed, std::vector<Object*>{target});
    EXPECT_TRUE(journal.lines.empty()) << "a claimed hit is not dispatched again";
}

TEST_F(WeaponTest, AimingNarrowsTheViewAndSlowsTheLookByTheWeaponsZoom) {
    auto& look = w->create("Look").add<LookStandIn>();
    auto* cam = w->find("FPS Player/Lean/MainCamera")->get<Camera>();
    p->inventory->SelectWeapon(4);
    // Aiming divides by the zoom: 60 degrees / 4 gives the 15 below, and a sensitivity of 4 / 4
    // gives 1. After the base changes to 8 it gives 2, and 8 again once the key is up.
    ASSERT_FLOAT_EQ(WeaponBehaviour::current->stats.zoom, 4.0f);
    p->input->readDevices = true;
    w->input().key_down("X");
    w.seconds(1.0f);
    EXPECT_NEAR(cam->field_of_view, 15.0f, 0.1f);
    EXPECT_FLOAT_EQ(look.sensitivityAmt, 1.0f);
    look.sensitivity = 8.0f;
    w.frames(1);
    EXPECT_FLOAT_EQ(look.sensitivityAmt, 2.0f) << "rewritten from the base sensitivity every frame";
    w->input().key_up("X");
    w.seconds(1.0f);
    EXPECT_NEAR(cam->field_of_view, 60.0f, 0.1f);
    EXPECT_FLOAT_EQ(look.sensitivityAmt, 8.0f);
}

TEST(WeaponTable, TheGameFileIsSoundAndNamesTheWeaponsTheRulesLookFor) {
    const WeaponTable& t = WeaponTable::standard();
    EXPECT_TRUE(t.ok()) << (t.errors.empty() ? "" : t.errors.front());
    EXPECT_EQ(t.at(kPistolIndex).name, "Pistol");
    EXPECT_EQ(t.at(kGrenadeIndex).name, "Frag Grenade");
    EXPECT_EQ(t.at(kGrenadeIndex).kind, WeaponKind::Grenade);
    for (int i = 0; i < kShopWeaponCount; ++i) EXPECT_EQ(t.at(i).kind, WeaponKind::Gun);
}

TEST(WeaponTable, BadDataIsReportedByLineOrKeyAndOtherEntriesStillLoad) {
    std::ifstream in(content_path("weapons.json"));
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json good = nlohmann::json::parse(text.str());
    struct Case {
        std::function<void(nlohmann::json&)> spoil;
        std::string message;
    };
    // Each case spoils one thing in a sound copy of the game's file. 4294967297 is 2^32 + 1, which
    // cut down to 32 bits would become an acceptable 1, so the range has to be checked before the
    // number is narrowed.
    const Case cases[] = {
        {[](auto& j) { j["weapons"][1]["fireRate"] = 0; }, "w.json: weapons[1].fireRate must be above 0"},
        {[](auto& j) { j["weapons"][1]["magazine"] = 2.5; }, "weapons[1].magazine must be a whole number"},
        {[](auto& j) { j["weapons"][1]["damge"] = 3; }, "weapons[1].damge is not a weapon field"},
        {[](auto& j) { j["weapons"][1].erase("range"); }, "weapons[1].range is missing"},
        {[](auto& j) { j["weapons"][1].erase("price"); }, "weapons[1].price is missing"},
        {[](auto& j) { j["weapons"][1]["kind"] = "bow"; }, "weapons[1].kind must be \"gun\" or \"grenade\""},
        {[](auto& j) { j["weapons"][1]["index"] = 0; }, "weapons[1].index 0 is listed twice"},
        {[](auto& j) { j["weapons"].erase(7); }, "weapons: no entry with index 7"},
        {[](auto& j) { j["weapons"][1]["fireRate"] = 1e30; }, "weapons[1].fireRate must be above 0 and at most 60"},
        {[](auto& j) { j["weapons"][1]["magazine"] = 4294967297LL; }, "weapons[1].magazine must be a whole number from 1 to 10000"},
        {[](auto& j) { j["weapons"][1]["index"] = 4294967297LL; }, "weapons[1].index must be a whole number from 0 to 7"},
        {[](auto& j) { j["weapons"][1]["hearing_radius"] = -5; }, "weapons[1].hearing_radius must be"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = good;
        c.spoil(j);
        WeaponTable t = WeaponTable::parse(j.dump(2), "w.json");
        ASSERT_FALSE(t.ok()) << c.message;
        // A search for part of the text, so a case need only give the words that matter; the first
        // one also pins the file name at the front.
        EXPECT_NE(t.errors.front().find(c.message), std::string::npos) << t.errors.front();
        EXPECT_EQ(t.at(0).name, "MP5") << "a sound entry loads beside a bad one";
    }
    WeaponTable broken = WeaponTable::parse("{\n  \"weapons\": [\n    {oops}\n  ]\n}\n", "w.json");
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.errors.front(), "w.json: not valid JSON at line 3");
    EXPECT_EQ(broken.at(kGrenadeIndex).name, "Frag Grenade") << "stand-in values keep play going";
    WeaponTable spoiled = WeaponTable::parse(R"({"weapons":[{"index":6,"name":"Pistol","fireRate":-1}]})", "w.json");
    EXPECT_FLOAT_EQ(spoiled.at(kPistolIndex).fireRate, WeaponTable::fallback().at(kPistolIndex).fireRate)
        << "a bad entry keeps its stand-in values whole";
}

TEST(WeaponTable, HowFarAShotIsHeardIsEachWeaponsOwnAnd35MetresWhenTheFileIsSilent) {
    EXPECT_FLOAT_EQ(WeaponTable::standard().at(0).hearingRadius, 35.0f);
    EXPECT_GT(WeaponTable::standard().at(4).hearingRadius, WeaponTable::standard().at(kPistolIndex).hearingRadius)
        << "the sniper rifle carries farther than the pistol";
    // Lists only the pistol, so the other indices have no entry and ok() is not asked; the
    // pistol's entry leaves out hearing_radius, which brings in the default.
    WeaponTable t = WeaponTable::parse(R"({"weapons":[{"index":6,"name":"Pistol","damage":20,"fireRate":0.2,"range":70,
        "magazine":12,"spareAmmo":60}]})", "w.json");
    EXPECT_FLOAT_EQ(t.at(kPistolIndex).hearingRadius, 35.0f);
}

}  // namespace
}  // namespace sp::fw::testing
