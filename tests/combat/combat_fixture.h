#pragma once
// A headless world with physics, navigation and sound, a floor, the standard player, and
// builders for campaign soldiers and a bare mission controller with its clock and completion.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "combat/NPCAttack.h"
#include "combat/soldier_body.h"
#include "engine/audio/audio_system.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/install.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/install.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "framework/player_builder.h"
#include "framework/player_controller.h"
#include "framework/soldier_brain.h"
#include "framework/soldier_registry.h"
#include "mission/CountDownTimer.h"
#include "mission/GameController.h"
#include "mission/completion/LevelCompletion.h"
#include "tests/support/blocks.h"
#include "tests/support/test_world.h"

namespace sp::game::testing {

class FrameRunner : public Component {
    SP_COMPONENT(FrameRunner)
public:
    std::function<void()> f;
    void on_frame() override {
        if (f) std::exchange(f, nullptr)();
    }
};

struct CombatScene {
    sp::testing::TestWorld w;
    PhysicsWorld& physics = install_physics(*w);
    NavWorld& nav = install_navigation(*w);
    fw::PlayerController* player_ = nullptr;
    fw::SoldierRegistry& registry = w->create("NPC Manager").add<fw::SoldierRegistry>();

    Object& box(const std::string& name, const glm::vec3& at, const glm::vec3& size, int layer = 0) {
        return sp::testing::box(*w, name, at, size, layer);
    }
    Object& floor(float half = 40.0f) { return sp::testing::walkable_floor(*w, half); }
    fw::PlayerController& player(const glm::vec3& at = {0.0f, 0.9f, 0.0f}, float yaw = 0.0f) {
        fw::PlayerSetup s;
        s.position = at;
        s.yaw = yaw;
        s.readDevices = false;
        player_ = &fw::build_player(*w, s);
        return *player_;
    }

    // A ragdoll soldier standing at `feet`. Its brain is blind and deaf unless `alert`, so it
    // neither moves nor shoots while a test hurts it.
    CharacterDamage& soldier(const std::string& name, const glm::vec3& feet, float hp = 100.0f, bool alert = false,
                             int faction = 2) {
        Object& slot = w->create(name);
        slot.set_position(feet);
        SoldierLoadout loadout;
        loadout.hitPoints = hp;
        loadout.faction = faction;
        CharacterDamage& cd = equip_campaign_soldier(*w, slot, loadout);
        if (!alert) blind(*cd.AIComponent);
        return cd;
    }
    CharacterDamage& single_body_soldier(const std::string& name, const glm::vec3& feet, float hp = 100.0f) {
        Object& slot = w->create(name);
        slot.set_position(feet);
        SoldierLoadout loadout;
        loadout.hitPoints = hp;
        CharacterDamage& cd = equip_single_body_soldier(*w, slot, loadout);
        blind(*cd.AIComponent);
        return cd;
    }
    static void blind(fw::SoldierBrain& b) {
        b.sightRange = 0.0f;
        b.hearingRange = 0.0f;
    }
    static LocationDamage& part(CharacterDamage& cd, const std::string& name) {
        return *cd.object().find_child(name)->get<LocationDamage>();
    }

    // The mission controller (classic unless a team record says otherwise), its clock with
    // `seconds` left and running, and completion.
    GameController& mission(float seconds = 120.0f) {
        w->begin_build();
        Object& go = w->create("GameController");
        GameController& gc = go.add<GameController>();
        gc.HUD = &w->create("HUD");
        gc.EnemiesLeft = &w->create("EnemiesLeft").add<Label>();
        gc.LevelCompletePanel = &w->create("LevelCompletePanel");
        gc.LevelCompletePanel->set_active(false);
        Object& clock = w->create("CountDownTimer");
        clock.add<CountDownTimer>().totalTime = seconds;
        attach_level_completion(*w, gc);
        w->end_build();
        w.frames(1);
        gc.ObjCheck = false;  // play has begun
        return gc;
    }

    // A hit as the player's weapon delivers it, from `from` toward the object.
    void player_hit(Object& target, float damage, const glm::vec3& from, bool explosion = false) {
        fw::Hit h;
        h.damage = damage;
        h.attackerPos = from;
        glm::vec3 d = target.position() - from;
        h.direction = glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec3(0, 0, 1);
        h.attacker = player_ ? &player_->object() : nullptr;
        h.isPlayer = !explosion;
        h.isExplosion = explosion;
        h.object = &target;
        h.point = target.position();
        fw::deliver_hit(target, h);
    }

    // Runs `f` inside the next frame, where the weapons deal their hits.
    void during_frame(std::function<void()> f) {
        auto& runner = w->create("DuringFrame").add<FrameRunner>();
        runner.f = std::move(f);
        w.frames(1);
        w->destroy(runner.object());
    }

    int played(const std::string& clip) {
        int n = 0;
        for (auto& s : w->system<AudioSystem>()->take_played())
            if (s["clip"] == clip) ++n;
        return n;
    }
    bool scheduled(const std::string& method) {
        for (auto& s : w->scheduled())
            if (s.operation == method) return true;
        return false;
    }
};

struct CombatTest : ::testing::Test, CombatScene {};

}  // namespace sp::game::testing
