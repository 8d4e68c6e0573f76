#pragma once
// The player on the object named "FPS Player": health, the damage operation, healing,
// regeneration, hunger and thirst, death detection, and the HUD objects the game shows and
// hides through it. The game's own steps (start, aim and autofire, the team-deathmatch death,
// restart and dead state, the shot rule against squad soldiers) live in `hooks`, which the
// scene set-up fills.

#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/hook.h"
#include "engine/core/object.h"
#include "framework/hit.h"
#include "names/layers.h"

namespace sp::fw {

class PlayerController;
class PlayerInput;
class PlayerMovement;
class WeaponInventory;
class SoldierRegistry;
class DamageFlash;
class DamageIndicator;

// The player's hooks belong to the player, not to the class: each scene that builds a player
// (a campaign mission, a team match, the test arena) fills them with its own steps, and they go
// with the player when its scene is replaced.
struct PlayerHooks {
    // Start steps: run before the player's first frame, and again by RunStartSteps(). A step
    // may add steps; they run the next time.
    Hook<void(PlayerController&)> start;
    // Every frame of play while alive, before the current weapon fires (aim ray, autofire).
    Hook<void(PlayerController&)> aim;
    // A hit left the health below 1. True takes the death over; false (or none) lets the
    // framework's own death run (the death sound).
    Hook<bool(PlayerController&)> death;
    // Run by RestartPlayer() after the framework has revived the player.
    Hook<void(PlayerController&)> restart;
    // Run inside every damage, healing, hunger and thirst step while the health is below 1.
    Hook<void(PlayerController&)> deadState;
    // Rules that see each of the player's weapon hits before the framework's damage dispatch;
    // a rule that returns true has dealt with the hit (the squad soldiers' shot rule).
    Hook<bool(const Hit&)> shotRules;
};

class PlayerController : public Component, public Damageable {
    SP_COMPONENT(PlayerController)
public:
    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    // When false, the health never shows below 0 (damage stops at 0).
    bool showHealthBelowZero = false;

    // Regeneration: after `regenDelay` seconds without damage, `regenRate` points per second.
    bool regenerateHealth = false;
    float regenDelay = 5.0f;
    float regenRate = 8.0f;

    // Hunger and thirst: points rise over time; once at their maximum, the player loses
    // `starveDamage` every `starveInterval` seconds.
    bool usePlayerHunger = false;
    bool usePlayerThirst = false;
    float hungerPoints = 0.0f;
    float thirstPoints = 0.0f;
    float maxHungerPoints = 100.0f;
    float maxThirstPoints = 100.0f;
    float hungerRate = 0.1f;   // points per second
    float thirstRate = 0.15f;
    float starveDamage = 1.0f;
    float starveInterval = 3.0f;

    // Layers the aim ray tests (all but the player's own 9 and 20, and 2 for ignored parts).
    LayerMask rayMask = mask_except({Layer::IgnoreRays, Layer::Player, Layer::PlayerLean});

    // HUD and scene objects.
    Ref<Object> crosshairObj;
    bool aimOnEnemy = false;  // the aim ray rests on a live enemy this frame (the HUD reddens the crosshair)
    Ref<Object> victoryEffectImage;
    Ref<Object> victoryEffectText;
    Ref<Object> waveHud, waveHudShadow, warmupHud, warmupHudShadow;
    Ref<Object> weaponObj;  // the object holding the weapons (it carries the impact effects)

    // The soldiers of the scene; the game's start step fills it.
    Ref<SoldierRegistry> npcRegistry;
    Ref<PlayerInput> input;
    Ref<PlayerMovement> movement;
    Ref<WeaponInventory> inventory;
    Ref<DamageFlash> damageFlash;          // hits from nowhere in particular
    Ref<DamageIndicator> damageIndicator;  // hits with a source: an arc toward it

    std::string dieSound = "player_death";
    std::string hurtSound = "player_hit";

    PlayerHooks hooks;

    // The damage operation: lowers the health by `damage`. The attacker may be null.
    void ApplyDamage(float damage, Object* attacker, bool isMeleeAttack);
    void ApplyDamage(float damage) { ApplyDamage(damage, nullptr, false); }
    // Every hit on the player's own object arrives here.
    HitOrder hit_order() const override { return HitOrder::Player; }
    // A hit that says where it came from (a shot's shooter, a blast's centre) shows that way.
    void TakeHit(const Hit& hit) override;
    void HealPlayer(float amount);
    // Revives the player (full health) and runs the restart hook; games schedule it after a death.
    void RestartPlayer();
    void RunStartSteps();
    void ShowCrosshair();
    void HideCrosshair();

    bool dead() const { return hitPoints < 1.0f; }
    double lastDamageTime() const { return lastDamageTime_; }
    int deaths() const { return deaths_; }

    static void register_operations(OperationTable& t);

    void on_create() override;
    void on_start() override;
    void on_frame() override;

private:
    void play(const std::string& clip);
    void run_dead_state();
    void hunger_and_thirst(float dt);

    double lastDamageTime_ = -1.0e9;
    std::optional<glm::vec3> hitFrom_;  // the source of the hit being taken, while TakeHit runs
    float hungerTimer_ = 0.0f, thirstTimer_ = 0.0f;
    int deaths_ = 0;
};

}  // namespace sp::fw
