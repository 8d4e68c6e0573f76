#pragma once
// One of the player's weapons. While it is in hand and the fire-hold flag is set it fires at its
// fire rate: one trace per shot from the main camera, recoil fed to the look component, a tracer
// and impact effects. It reloads from its spare ammunition (on demand, or by itself when the
// magazine runs dry) and can swing in melee. The grenade throws instead of tracing.

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"
#include "framework/hit.h"
#include "framework/weapon_stats.h"
#include "names/layers.h"

namespace sp::fw {

class PlayerController;
class PlayerInput;
class LookControl;
class SoldierRegistry;

class WeaponBehaviour : public Component {
    SP_COMPONENT(WeaponBehaviour)
public:
    // The weapon in the player's hand.
    static Ref<WeaponBehaviour> current;

    int weaponIndex = 0;
    WeaponStats stats;  // taken from the weapon table at creation unless `useOwnStats`
    bool useOwnStats = false;
    int bulletsLeft = 0;  // loaded
    int ammo = 0;         // spare
    bool reloading = false;
    int shotsFired = 0;   // since creation
    // The barrel's end in the weapon object's own space, and the flash that suits the gun.
    glm::vec3 muzzlePoint{0.0f, 0.0f, 0.6f};
    float muzzleFlashSize = 0.35f;

    // Melee swing: the delay counts down from `meleeSwingTime`; the blow lands part-way.
    float meleeSwingDelay = 0.0f;
    bool meleeActive = false;
    float meleeDamage = 35.0f;
    float meleeRange = 1.8f;
    float meleeSwingTime = 0.5f;

    // What the shot trace can hit: everything but the player's own layers (9, 20) and 2.
    LayerMask hitMask = mask_except({Layer::IgnoreRays, Layer::Player, Layer::PlayerLean});
    float throwSpeed = 14.0f;  // grenades
    // The kick fades with this time constant, so held fire climbs a little and a pause settles.
    float recoilRecoveryTime = 0.12f;

    void Reload();
    // A full magazine and the spare rounds the weapon is issued with.
    void Refill();
    void Melee();
    // Fires once when the weapon is ready (rate, magazine, reload); used while fire is held.
    bool TryFire();
    void Step(const PlayerInput& input);

    PlayerController* player() const;
    // The struck point of the last shot, if it hit anything. Its object may be gone by the next
    // frame (a kill's body is removed): read lastHitLayer() to know what was struck.
    const std::optional<Hit>& lastHit() const { return lastHit_; }
    // The layer of what the last shot struck, as it was at the shot; -1 when it hit nothing.
    int lastHitLayer() const { return lastHitLayer_; }

    static void register_operations(OperationTable& t) {
        SP_OP(t, WeaponBehaviour, Reload);
        SP_OP(t, WeaponBehaviour, Melee);
    }
    void on_create() override;
    void on_disable() override;

private:
    void recover_recoil();
    void fire_shot();
    void throw_grenade();
    Routine reload_routine();
    Routine melee_routine();
    // Shared by shots and melee blows: push, effects and damage of one struck collider.
    void strike(const RaycastHit& h, float damage, const glm::vec3& dir, const glm::vec3& origin, bool melee);
    Object* eye() const;
    void be_heard(const glm::vec3& origin);

    LookControl* look_ = nullptr;
    Ref<SoldierRegistry> soldiers_;  // who hears the shots, looked up at the first one
    bool soldiersLooked_ = false;
    Ref<Component> lookHolder_;
    double nextShotTime_ = -1.0e9;  // long ago: the first shot sets the rhythm
    std::optional<Hit> lastHit_;
    int lastHitLayer_ = -1;
};

}  // namespace sp::fw
