/*
 * Fires a soldier's rifle in bursts that run as routines over several frames. Fire starts a burst
 * unless one is running, a reload is under way or the gun is out of play. The burst calls shot
 * once a round and, when the magazine is empty, starts the reload that refills it. Each shot takes
 * its aim from the brain on the same object, traces one ray and hands the hit to what it struck.
 * The flags firing_ and reloading keep these routines from overlapping, so every path that ends a
 * routine must clear its flag.
 */
#include "squad/squad_gun.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/graphics/effects.h"
#include "engine/physics/rigid_body.h"
#include "framework/hit.h"
#include "framework/player_controller.h"
#include "framework/props.h"
#include "framework/soldier_brain.h"
#include "framework/sound.h"
#include "framework/trace.h"
#include "squad/hit_box.h"
#include "squad/squad_health.h"

namespace sp::squad {

void SquadGun::on_create() { bulletsLeft = magazine; }

// Stopped routines never reach the lines that clear their flags, so both are cleared here;
// otherwise Fire would refuse for good. The round count stays: a gun stopped in mid-reload is
// still empty, and its next burst fires nothing and starts the reload again.
void SquadGun::on_disable() {
    stop_all_routines();
    firing_ = false;
    reloading = false;
}

void SquadGun::Fire() {
    if (firing_ || reloading || !active_and_enabled()) return;
    firing_ = true;
    start_routine(burst());
}

Routine SquadGun::burst() {
    for (int i = 0; i < std::max(1, burstShots); ++i) {
        // A soldier put out of play between two rounds (his side is put away while the player
        // respawns) ends his burst there, rather than firing from where no one can see him.
        if (bulletsLeft <= 0 || !active_and_enabled()) break;
        shot();
        // No wait follows the last round: three shots at 0.11 s take 0.22 s, and the gun is free
        // as soon as the third is fired.
        if (i + 1 < burstShots) co_await seconds(fireRate);
    }
    firing_ = false;
    if (bulletsLeft <= 0) start_routine(reload());
}

Routine SquadGun::reload() {
    reloading = true;
    co_await seconds(reloadTime);
    bulletsLeft = magazine;
    reloading = false;
}

void SquadGun::shot() {
    fw::SoldierBrain* brain = object().get<fw::SoldierBrain>();
    if (!brain) return;
    World& w = world();
    --bulletsLeft;
    ++shotsFired;
    glm::vec3 aim = brain->lastSeenTargetPos;
    // The last seen position is raised to eye height for the player only; for another soldier it
    // is used as it stands.
    if (brain->targetIsPlayer()) aim.y += brain->targetEyeHeight;
    aim += glm::vec3(w.random().range(-inaccuracy, inaccuracy), w.random().range(-inaccuracy, inaccuracy),
                     w.random().range(-inaccuracy, inaccuracy));
    glm::vec3 from = brain->eye();
    glm::vec3 dir = aim - from;
    // An aim point on the eye itself has no direction, and normalizing it would give NaN. The
    // round is already spent by then.
    if (glm::length(dir) < 1e-4f) return;
    dir = glm::normalize(dir);
    // Flash and tracer begin half a metre ahead, but the ray starts at the eye, so something
    // closer than the muzzle is still struck.
    glm::vec3 muzzle = from + dir * 0.5f;
    Effects::of(w).muzzle_flash(muzzle, 0.25f);
    fw::play_on(object(), sound, 0.8f);

    auto found = fw::nearest_hit_outside(w, object(), from, dir, range, hitMask);
    Effects::of(w).tracer(muzzle, found ? found->point : from + dir * range);
    if (!found) return;
    const RaycastHit& h = *found;
    Object& struck = *h.object;
    // With damage 8 this draws from 8 to 12, before any hit box multiplies it.
    float amount = w.random().range(damage, damage * 1.5f);
    if (h.rigid_body && !h.rigid_body->is_kinematic()) h.rigid_body->add_force_at_position(dir * 2.0f, h.point, ForceMode::Impulse);

    fw::Hit hit;
    hit.damage = amount;
    hit.direction = dir;
    hit.attackerPos = from;
    hit.attacker = &object();
    hit.object = &struck;
    hit.point = h.point;
    hit.normal = h.normal;
    // Whichever of the player's colliders it strikes, the player takes the shot.
    if (auto* player = struck.get_in_parent<fw::PlayerController>()) {
        hit.object = &player->object();
        fw::deliver_hit(player->object(), hit);
        return;
    }
    Effects::of(w).impact_puff(h.point + h.normal * 0.03f, 0.35f);
    if (auto* box = struck.get<HitBox>()) {
        SquadHealth* own = object().get<SquadHealth>();
        // Sides are compared only when both healths exist; a box without a health, or a shooter
        // without one, lets the hit through. A squad mate still shows the impact puff.
        if (box->healthRef && own && box->healthRef->isEnemy == own->isEnemy) return;  // no friendly fire
    }
    // A prop counts only when nothing else on the object took the shot.
    const fw::HitTakers prop = fw::takers_of({fw::HitOrder::Prop});
    if (fw::deliver_hit(struck, hit, ~prop) == 0) fw::deliver_hit(struck, hit, prop);
}

}  // namespace sp::squad
