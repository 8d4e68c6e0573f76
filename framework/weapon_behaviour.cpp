/*
 * Turns the player's input into shots, thrown grenades, reloads and melee swings for one weapon.
 * Step runs the frame's work, and TryFire decides whether a round may go before handing it to
 * fire_shot or throw_grenade. Reloads and swings are routines that wait out their time, and the
 * flags reloading and meleeActive keep them from overlapping each other or a shot. Ray hits from
 * shots and swings meet in strike, which records the hit, pushes the body, shows the impact and
 * dispatches the damage.
 */
#include "framework/weapon_behaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/graphics/effects.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "framework/camera_rig.h"
#include "framework/impact_effects.h"
#include "framework/look_control.h"
#include "framework/player_controller.h"
#include "framework/player_input.h"
#include "framework/player_hit.h"
#include "framework/soldier_brain.h"
#include "framework/soldier_registry.h"
#include "framework/sound.h"
#include "framework/thrown_grenade.h"

namespace sp::fw {

Ref<WeaponBehaviour> WeaponBehaviour::current;
SP_STATIC(WeaponBehaviour, current);

void WeaponBehaviour::on_create() {
    // Must come before Refill, which loads the magazine and spare ammo from stats.
    if (!useOwnStats) stats = WeaponTable::standard().at(weaponIndex);
    Refill();
}

void WeaponBehaviour::Refill() {
    bulletsLeft = stats.magazine;
    ammo = stats.spareAmmo;
}

void WeaponBehaviour::on_disable() {
    // Putting the weapon away abandons a reload or a swing in progress.
    stop_all_routines();
    // The stopped routines would have cleared these flags; left set, they would block firing,
    // reloading and melee for good. Rounds move only at the end of a reload, so an abandoned one
    // costs no ammo.
    reloading = false;
    meleeActive = false;
    meleeSwingDelay = 0.0f;
}

PlayerController* WeaponBehaviour::player() const { return object().get_in_parent<PlayerController>(); }

Object* WeaponBehaviour::eye() const {
    // Falls back to the weapon's own object when there is no main camera rig, so callers need no
    // null check.
    if (CameraRig* rig = CameraRig::main(world())) return &rig->object();
    return &object();
}

void WeaponBehaviour::Step(const PlayerInput& input) {
    recover_recoil();
    if (meleeSwingDelay > 0.0f) meleeSwingDelay = std::max(0.0f, meleeSwingDelay - world().time().delta);
    // The order sets priority: a swing started here blocks a reload and a shot in the same frame,
    // and a reload blocks the shot.
    if (input.meleePress) Melee();
    if (input.reloadPress) Reload();
    if (input.fireHold || input.firePress) TryFire();
}

void WeaponBehaviour::recover_recoil() {
    float dt = world().time().delta;
    if (dt <= 0.0f || recoilRecoveryTime <= 0.0f) return;
    // Asked every frame, so the look is looked up once and held while it lives.
    if (!lookHolder_) {
        look_ = find_look_control(world());
        lookHolder_ = dynamic_cast<Component*>(look_);
    }
    // The share stays below 1 in exact terms however long the frame is: 0.1 s against a recovery
    // time of 0.2 s gives 1 - e^-0.5, about 0.39.
    if (lookHolder_ && look_) look_->RecoverRecoil(1.0f - std::exp(-dt / recoilRecoveryTime));
}

bool WeaponBehaviour::TryFire() {
    if (reloading || meleeActive) return false;
    double now = world().time().time;
    // The small slack keeps rounding from delaying a due shot by a frame. With a fireRate of 0.1,
    // a shot due at 1.00 but fired at 1.03 sets the next for 1.10, not 1.13; one fired at 1.50 is
    // too late to catch up, so the next is due at 1.60.
    if (now + 1e-6 < nextShotTime_) return false;
    if (bulletsLeft <= 0) {
        if (ammo > 0) Reload();
        return false;
    }
    // Held fire keeps the weapon's own rhythm rather than the frame's.
    nextShotTime_ = (now - nextShotTime_ < stats.fireRate ? nextShotTime_ : now) + stats.fireRate;
    --bulletsLeft;
    ++shotsFired;
    if (stats.kind == WeaponKind::Grenade) throw_grenade();
    else fire_shot();
    if (bulletsLeft == 0 && ammo > 0) Reload();
    return true;
}

void WeaponBehaviour::Reload() {
    // These guards also ensure that the reload has at least one round to move.
    if (reloading || meleeActive || bulletsLeft >= stats.magazine || ammo <= 0) return;
    reloading = true;
    if (stats.kind == WeaponKind::Gun) play_on(object(), "reload");
    start_routine(reload_routine());
}

Routine WeaponBehaviour::reload_routine() {
    co_await seconds(stats.reloadTime);
    // With a magazine of 30, 12 rounds left and 10 spare, this takes min(18, 10) = 10, leaving 22
    // loaded and none spare.
    int take = std::min(stats.magazine - bulletsLeft, ammo);
    bulletsLeft += take;
    ammo -= take;
    reloading = false;
}

void WeaponBehaviour::Melee() {
    if (meleeActive || meleeSwingDelay > 0.0f || reloading) return;
    meleeActive = true;
    // Counted down in Step, while meleeActive is cleared by the routine; both must be over before
    // the next swing.
    meleeSwingDelay = meleeSwingTime;
    start_routine(melee_routine());
}

Routine WeaponBehaviour::melee_routine() {
    // The blow lands 40% into the swing, at 0.2 s of a 0.5 s one. The eye is read after the wait,
    // so it strikes where the player looks by then.
    co_await seconds(meleeSwingTime * 0.4f);
    Object* e = eye();
    if (auto* physics = PhysicsWorld::of(world())) {
        if (auto h = physics->raycast(e->position(), e->forward(), meleeRange, hitMask))
            strike(*h, meleeDamage, e->forward(), e->position(), true);
    }
    co_await seconds(meleeSwingTime * 0.6f);
    meleeActive = false;
}

void WeaponBehaviour::fire_shot() {
    World& w = world();
    Object* e = eye();
    glm::vec3 origin = e->position();
    // Two independent angles in degrees, one sideways and one vertical. An angle of 2 shifts the
    // unit forward vector by tan 2°, about 0.035, before it is normalized.
    float a = glm::radians(w.random().range(-stats.spread, stats.spread));
    float b = glm::radians(w.random().range(-stats.spread, stats.spread));
    glm::vec3 dir = glm::normalize(e->forward() + e->right() * std::tan(a) + e->up() * std::tan(b));
    // Cleared first, so a miss does not leave the previous target as the last hit.
    lastHit_.reset();
    lastHitLayer_ = -1;

    // Flash and tracer start at the muzzle, but the ray that decides the hit starts at the eye.
    glm::vec3 muzzle = object().transform_point(muzzlePoint);
    Effects::of(w).muzzle_flash(muzzle, muzzleFlashSize);
    ImpactEffects* impacts = ImpactEffects::for_player(w, player());
    if (impacts) impacts->Tracer(dir, muzzle, 0.0f, 0.0f, true);
    if (auto* physics = PhysicsWorld::of(w))
        if (auto h = physics->raycast(origin, dir, stats.range, hitMask)) strike(*h, stats.damage, dir, origin, false);

    if (LookControl* look = find_look_control(w)) {
        // The sideways kick is random within a quarter of the recoil: a recoil of 2 gives -0.5 to
        // 0.5.
        float side = stats.recoil * 0.25f;
        look->AddRecoil(w.random().range(-side, side), stats.recoil);
    }
    play_on(object(), stats.sound);
    be_heard(origin);
}

void WeaponBehaviour::be_heard(const glm::vec3& origin) {
    if (stats.hearingRadius <= 0.0f) return;
    if (!soldiersLooked_) {
        // Set even when no registry turns up, so the search is made once rather than at every
        // shot.
        soldiersLooked_ = true;
        PlayerController* p = player();
        soldiers_ = p && p->npcRegistry ? p->npcRegistry.get() : SoldierRegistry::of(world());
    }
    if (SoldierRegistry* r = soldiers_.get()) r->ShotFired(origin, stats.hearingRadius, kPlayerFaction);
}

void WeaponBehaviour::throw_grenade() {
    World& w = world();
    Object* e = eye();
    Object& g = w.create(stats.name + " (thrown)");
    g.set_position(e->position() + e->forward() * 0.6f);
    auto& nade = g.add<ThrownGrenade>();
    nade.damage = stats.damage;
    nade.radius = stats.blastRadius;
    nade.fuse = stats.fuseTime;
    nade.force = stats.force;
    nade.byPlayer = true;
    // The added 3 is along world up, so a level throw at speed 12 leaves about 14 degrees above
    // the horizon.
    nade.launch(e->forward() * throwSpeed + glm::vec3(0.0f, 3.0f, 0.0f));
}

void WeaponBehaviour::strike(const RaycastHit& h, float damage, const glm::vec3& dir, const glm::vec3& origin,
                             bool melee) {
    if (!h.object) return;
    Hit hit;
    hit.damage = damage;
    hit.direction = dir;
    hit.attackerPos = origin;
    hit.attacker = &object();
    hit.isPlayer = true;
    hit.isMelee = melee;
    hit.object = h.object;
    hit.point = h.point;
    hit.normal = h.normal;
    lastHit_ = hit;
    lastHitLayer_ = h.object->layer();

    // Kinematic bodies are skipped, since forces do not move them.
    if (h.rigid_body && !h.rigid_body->is_kinematic())
        h.rigid_body->add_force_at_position(dir * stats.force, h.point, ForceMode::Impulse);
    if (ImpactEffects* impacts = ImpactEffects::for_player(world(), player()))
        impacts->Impact(h.collider, h.point, false, melee, h.normal);

    // Dispatched last, so nothing here uses the struck object after the hit has been reacted to.
    dispatch_player_hit(player(), hit);
}

}  // namespace sp::fw
