/*
 * Checks what the player's start steps set for each mode, and when the aim ray holds fire or asks
 * for a health bar. The start steps are called directly on a loaded mission. The aim checks run
 * whole frames instead: AimWorld swaps two process-wide probes for its own, a target is put on the
 * view's axis, the fire flag is seeded, and one frame later the flag and the recorded bar requests
 * are read.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "framework/player_input.h"
#include "framework/soldier_registry.h"
#include "frontend/MainUI.h"
#include "mission/AutofireEnabler.h"
#include "mission/PlayerSteps.h"
#include "tests/mission/mission_world.h"
#include "names/layers.h"

namespace sp::testing {
namespace {

using game::SoldierProbe;

TEST(PlayerStartSteps, TakeTheRegistryShowWavesOnlyForGameTypeTwoAndRegenerateInTeamMode) {
    struct Case {
        bool tdm;
        int game_type;
    };
    for (Case c : {Case{false, 0}, Case{false, 2}, Case{true, 0}}) {
        // The classic cases pass -2, so the fixture selects the level from LastLevel, here 1. The
        // team case stores 1000 and selects 0 explicitly.
        MissionWorld m(c.tdm ? 1000 : 1, [&](Store& s) { s.set_int("Game Type", c.game_type); }, c.tdm ? 0 : -2);
        // The menu record and the controller's copy of the mode, as a team mission sets them.
        if (c.tdm) {
            game::MainUI::Record(*m).MultiplayerMode = true;
            m.gc().isTDM = true;
        }
        fw::PlayerController& pc = *m.gc().player;
        Object& waves = m->create("WaveHud");
        pc.waveHud = &waves;
        // Emptied first, so a registry found afterwards can only come from the call below; in team
        // mode it must still be null.
        pc.npcRegistry = nullptr;
        game::PlayerStartSteps(pc);
        SCOPED_TRACE(std::string(c.tdm ? "team" : "classic") + " type " + std::to_string(c.game_type));
        EXPECT_EQ(waves.active_self(), c.game_type == 2);
        EXPECT_EQ(pc.regenerateHealth, c.tdm);
        EXPECT_EQ(pc.npcRegistry.get(), c.tdm ? nullptr : m.get("NPC Manager").get<fw::SoldierRegistry>());
    }
}

struct AimWorld : MissionWorld {
    std::vector<std::string> bars;
    // The probes are process-wide: put back what combat installed when the test is done.
    decltype(SoldierProbe::alive) installedAlive = SoldierProbe::alive;
    // These initialisers run after the base constructor, which calls install_combat, and before
    // the constructor body replaces the probes, so they hold the values to restore.
    decltype(SoldierProbe::showHealthBar) installedShowBar = SoldierProbe::showHealthBar;

    AimWorld(int autofire) : MissionWorld(1, [=](Store& s) { s.set_int("AutoFire", autofire); }) {
        // Alive means that the object or one of its ancestors has a name starting with "Live". A
        // part called "Corpse" under "CorpseBody" is therefore dead.
        SoldierProbe::alive.set([](Object& o) {
            for (Object* p = &o; p; p = p->parent())
                if (p->name().rfind("Live", 0) == 0) return true;
            return false;
        });
        // The callback holds this world's address, so it must not outlast the world; the
        // destructor replaces it.
        SoldierProbe::showHealthBar.set([this](Object& o) { bars.push_back(o.name()); });
        start();
    }
    ~AimWorld() {
        SoldierProbe::alive = installedAlive;
        SoldierProbe::showHealthBar = installedShowBar;
    }
    // A target 8 m in front of the view; returns the object the ray meets.
    Object& target(const std::string& name, const std::string& tag, Layer layer, Object* parent = nullptr) {
        Object& eye = get("MainCamera");
        Object& root = parent ? *parent : world->create(name + "Root");
        root.set_position(eye.position() + eye.forward() * 8.0f);
        Object& o = world->create(name, &root);
        o.set_tag(tag);
        set_layer(o, layer);
        o.add<BoxCollider>(glm::vec3(2.0f));
        step();
        return o;
    }
    // Seeds the flag, runs one frame and returns what the frame left there.
    bool fire_after(bool before) {
        gc().player->input->fireHold = before;
        step();
        return gc().player->input->fireHold;
    }
};

TEST(AimAndAutofire, AutofireHoldsFireOnlyOnLiveEnemies) {
    struct Case {
        const char* name;
        const char* tag;
        Layer layer;
        const char* root_tag;
        Layer root_layer;
        bool fire;
        bool bar;
    };
    // The root's layer differs from the part's in the first row, and fire is still expected. In
    // the fourth, the part's tag stops the bar but not the fire.
    const Case cases[] = {
        {"LiveSoldier", "Untagged", Layer::Soldiers, "Untagged", Layer::Props, true, true},
        {"LiveSoldierMate", "OtherPlayers", Layer::Soldiers, "Untagged", Layer::Soldiers, false, false},
        {"SoldierGoodNPC(Clone)", "Untagged", Layer::Soldiers, "Untagged", Layer::Soldiers, false, false},
        {"LiveHitZone", "deadEnemy", Layer::Soldiers, "Untagged", Layer::Soldiers, true, false},  // a hit limb: the body still counts
        {"Corpse", "Untagged", Layer::Soldiers, "DeadEnemy", Layer::Soldiers, false, false},
        {"Crate", "Untagged", Layer::Props, "Untagged", Layer::Props, false, false},
    };
    for (const Case& c : cases) {
        AimWorld a(2);
        ASSERT_TRUE(game::AutofireEnabler::autofire);
        Object& root = a->create(std::string(c.name) + "Body");
        root.set_tag(c.root_tag);
        set_layer(root, c.root_layer);
        a.target(c.name, c.tag, c.layer, &root);
        // The frame run inside target() may already have recorded a bar.
        a.bars.clear();
        SCOPED_TRACE(c.name);
        // Seeding the opposite of the expected value means a frame that leaves the flag alone
        // fails every row.
        EXPECT_EQ(a.fire_after(!c.fire), c.fire);
        EXPECT_EQ(!a.bars.empty(), c.bar);
    }
}

TEST(AimAndAutofire, NoHitClearsTheFlagAndManualFireOnlyShowsTheBar) {
    AimWorld on(2);
    EXPECT_FALSE(on.fire_after(true)) << "a ray into the sky stops autofire";
    EXPECT_FALSE(on.fire_after(false));
    // One glance at a soldier, then away: the weapon stops once the ray meets nothing.
    Object& soldier = on.target("LiveSoldier", "Untagged", Layer::Soldiers);
    EXPECT_TRUE(on.fire_after(false));
    soldier.set_active(false);
    EXPECT_FALSE(on.fire_after(true));

    // Both worlds live until the test ends. They are destroyed in reverse order, so this one
    // restores its saved probes first.
    AimWorld off(1);
    ASSERT_FALSE(game::AutofireEnabler::autofire);
    off.target("LiveSoldier", "Untagged", Layer::Soldiers);
    EXPECT_FALSE(off.fire_after(false)) << "firing stays with the buttons";
    EXPECT_FALSE(off.bars.empty());
    off.bars.clear();
    off.target("Corpse", "deadEnemy", Layer::Soldiers);
    off.get("LiveSoldierRoot").set_active(false);
    off.step();
    EXPECT_TRUE(off.bars.empty()) << "a dead-tagged part shows nothing";
}

}  // namespace
}  // namespace sp::testing
