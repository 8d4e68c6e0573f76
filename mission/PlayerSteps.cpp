/*
 * Prepares a player at his start and, on each aim step, casts one ray from the main camera and
 * turns what it hits into the aim flag, a health bar and the fire-hold input. What counts as a
 * live or spared soldier is asked through the SoldierProbe hooks, so no damage component is named
 * here. install_player_steps connects both steps to the controller's hooks and then hands the
 * controller to the team deathmatch installer.
 */
#include "mission/PlayerSteps.h"

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/store/store.h"
#include "framework/player_controller.h"
#include "framework/player_input.h"
#include "framework/player_movement.h"
#include "framework/soldier_registry.h"
#include "framework/weapon_behaviour.h"
#include "frontend/MainUI.h"
#include "names/store_keys.h"
#include "mission/AutofireEnabler.h"
#include "mission/GameController.h"
#include "mission/tdm/tdm_player_steps.h"
#include "names/layers.h"
#include "names/tags.h"

namespace sp::game {

namespace {
bool live_soldier(Object& o) { return SoldierProbe::alive.any(o); }
bool hold_fire(Object& o) { return SoldierProbe::holdFire.any(o); }
Object& root_of(Object& o) {
    // An object without a parent is its own root.
    Object* r = &o;
    while (r->parent()) r = r->parent();
    return *r;
}
}  // namespace

void PlayerStartSteps(fw::PlayerController& player) {
    World& world = player.world();
    GameController* gc = GameController::instance.get();
    // Team deathmatch skips the lookup and leaves the player's registry as it was; with no
    // controller at all the lookup still runs.
    if (!(gc && gc->isTDM))
        if (Object* manager = world.find_any("NPC Manager")) player.npcRegistry = manager->get<fw::SoldierRegistry>();
    bool waves = keys::read(world.store(), keys::GameType) == 2;
    for (auto* o : {&player.waveHud, &player.waveHudShadow, &player.warmupHud, &player.warmupHudShadow}) show(*o, waves);
    player.regenerateHealth = MainUI::MultiplayerChosen();
}

void AimAndAutofire(fw::PlayerController& player) {
    World& world = player.world();
    Camera* cam = main_camera(world);
    PhysicsWorld* physics = PhysicsWorld::of(world);
    // Cleared before the early return, so a frame without a camera or physics cannot keep an old
    // true.
    player.aimOnEnemy = false;
    if (!cam || !physics) return;
    float range = 100.0f;
    // 100 applies only while no weapon is current. The height modifier is added to either: a
    // weapon range of 60 with a modifier of 1.5 casts 61.5.
    if (fw::WeaponBehaviour* w = fw::WeaponBehaviour::current.get()) range = w->stats.range;
    if (player.movement) range += player.movement->heightModifier;
    Object& eye = cam->object();
    auto hit = physics->raycast(eye.position(), eye.forward(), range, player.rayMask);

    // Reads `hit` without testing it, so call it only once a hit is known. The layer comes from
    // the collider that was struck, the tag and the live check from the object passed in.
    auto aimed_soldier = [&](Object& o) {
        return on_layer(*hit->collider, Layer::Soldiers) && !o.compare_tag(tags::DeadEnemyLowerCase) && live_soldier(o);
    };
    // Whatever autofire does, the player sees when his aim rests on a live enemy.
    player.aimOnEnemy = hit && aimed_soldier(*hit->object) && !hold_fire(*hit->object) &&
                        !hit->object->compare_tag(tags::OtherPlayers);
    if (!AutofireEnabler::autofire) {
        if (hit && aimed_soldier(*hit->object)) SoldierProbe::showHealthBar(*hit->object);
        return;
    }
    if (!player.input) return;
    // Autofire adds shots on a target; a held fire control fires as it would with autofire off.
    const bool held = player.input->fireControlHeld();
    // A ray into the sky stops the weapon too: autofire never spends rounds on nothing.
    if (!hit) {
        player.input->fireHold = held;
        return;
    }
    Object& o = *hit->object;
    bool fire;
    // The refusals come first because a spared soldier can also pass aimed_soldier below and would
    // then be fired on.
    if (hold_fire(o)) fire = false;
    else if (o.compare_tag(tags::OtherPlayers)) fire = false;
    else if (o.name() == "SoldierGoodNPC(Clone)" && o.compare_tag(tags::Untagged)) fire = false;
    else if (aimed_soldier(o)) {
        fire = true;
        SoldierProbe::showHealthBar(o);
    } else {
        // The struck object may be a part that fails the soldier test itself, so the top of its
        // hierarchy decides by its own layer and tag.
        Object& root = root_of(o);
        fire = on_layer(root, Layer::Soldiers) && !root.compare_tag(tags::DeadEnemy);
    }
    player.input->fireHold = fire || held;
}

void install_player_steps(fw::PlayerController& player) {
    player.hooks.start.add(PlayerStartSteps);
    player.hooks.aim.set(AimAndAutofire);
    install_tdm_player_steps(player);
}

}  // namespace sp::game
