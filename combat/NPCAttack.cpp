/*
 * Fires a computer-controlled soldier's weapon in bursts. A call to Fire that gets a round off
 * opens a burst, and on_frame keeps calling it until the shot limit is reached or the target is
 * lost. Each round is aimed from the brain's last seen target position and traced as a ray, then
 * goes to strike, which pushes and hurts what it met, or to show_miss for dust. on_late_frame
 * lights the muzzle flash, and an emptied clip starts Reload, during which Fire refuses. on_enable
 * has to come first, since it looks up the brain, player, effects and sound source used by the
 * rest.
 */
#include "combat/NPCAttack.h"

#include <string>

#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "combat/hierarchy.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "framework/camera_rig.h"
#include "framework/impact_effects.h"
#include "squad/hit_box.h"
#include "squad/squad_health.h"
#include "framework/lean_collider.h"
#include "framework/player_controller.h"
#include "framework/player_movement.h"
#include "framework/props.h"
#include "framework/soldier_brain.h"
#include "names/layers.h"

namespace sp::game {

namespace {
constexpr float kTracerDistance = -3.0f;
// Divided by the source's volume when played: at volume 0.5 the scale is 1.6, and 0.5 times 1.6 is
// 0.8 again.
constexpr float kShotVolume = 0.8f;
// Part of fireRate for which the flash stays lit: with 0.1 s between rounds, about 0.033 s.
constexpr float kFlashShare = 0.33f;
// How far past the point it was aimed at a missed round is followed to the sand or a wall.
constexpr float kMissCarry = 120.0f;

std::string describe(const std::vector<RaycastHit>& hits) {
    std::string out;
    for (const RaycastHit& h : hits) {
        if (!out.empty()) out += ", ";
        out += h.object ? h.object->name() : std::string("?");
    }
    return "[" + out + "]";
}
}  // namespace

// Takes hits in list order, so the result is the nearest only when the list runs nearest first.
// The shooter's own parts are passed over because the ray starts at its own eye height.
const RaycastHit* NPCAttack::first_foreign_hit(const std::vector<RaycastHit>& hits, const Object& shooter) {
    for (const RaycastHit& h : hits)
        if (h.object && !is_within(h.object, &shooter)) return &h;
    return nullptr;
}

double NPCAttack::now() const { return world().time().time; }

void NPCAttack::on_enable() {
    muzzleFlashTransform = muzzleFlash ? &muzzleFlash->object() : nullptr;
    AIComponent = object().get<fw::SoldierBrain>();
    fw::PlayerController* player = nullptr;
    if (AIComponent && AIComponent->playerObj) player = AIComponent->playerObj->get_in_parent<fw::PlayerController>();
    impacts = fw::ImpactEffects::for_player(world(), player);
    fw::CameraRig* rig = fw::CameraRig::main(world());
    playerObj = rig ? rig->playerObj.get() : nullptr;
    FPSWalker = playerObj ? playerObj->get<fw::PlayerMovement>() : nullptr;
    aSource = object().get<AudioSource>();
    bulletsLeft = bulletsPerClip;
    // Puts the last shot two intervals back, so even at time 0 the first round is not held off and
    // no flash is due.
    shootStartTime = -2.0 * fireRate;
}

void NPCAttack::on_create() { builtAmmo_ = ammo; }

// Stopping the routines may cut off a Reload in mid-wait, so reloading must be cleared here; left
// set, Fire would go on refusing. bulletsLeft and shootStartTime are left to on_enable.
void NPCAttack::Reset() {
    stop_all_routines();
    ammo = builtAmmo_;
    targetPos = glm::vec3(0.0f);
    damageAmt = 0.0f;
    doneShooting = true;
    shotsFired = 0;
    randBurstState = false;
    randShotsAmt = 0;
    shooting = false;
    reloading = false;
    mFlashState = false;
    rayOrigin = targetDir = glm::vec3(0.0f);
    hits.clear();
    hitObject = false;
    struck_.reset();
    if (muzzleFlash) muzzleFlash->visible = false;
}

// The player counts as kept under either his transform or his lean object; another soldier only
// while his brain is enabled, so switching that brain off ends the burst.
bool NPCAttack::keeps_target() const {
    const fw::SoldierBrain* brain = AIComponent.get();
    if (!brain || !brain->target) return false;
    if (brain->playerTransform && brain->target == brain->playerTransform) return true;
    if (FPSWalker && FPSWalker->leanObj && brain->target == FPSWalker->leanObj) return true;
    return brain->targetBrain && brain->targetBrain->enabled();
}

void NPCAttack::on_frame() {
    if (shootStartTime + fireRate < now()) shooting = false;
    // The limit is burstShots plus a random extra drawn once per burst: 3 and 2 give five rounds.
    // Until that draw the previous burst's extra still applies. A reload only pauses the burst, as
    // Fire then returns without adding to shotsFired.
    if (!doneShooting && shotsFired < burstShots + randShotsAmt && keeps_target()) {
        Fire();
        if (!randBurstState) {
            randShotsAmt = world().random().range(0, randomShots);
            randBurstState = true;
        }
    } else {
        shotsFired = 0;
        doneShooting = true;
        randBurstState = false;
    }
}

void NPCAttack::Fire() {
    if (reloading) {
        shooting = false;
        return;
    }
    if (shooting) {
        if (shootStartTime + fireRate < now()) shooting = false;
        return;
    }
    FireOneShot();
    shootStartTime = now();
    shooting = true;
    doneShooting = false;
}

// Needs AIComponent, which the caller checks. Within kPointBlank the seen position is used
// exactly; farther off, each axis strays separately by up to inaccuracy. Only a standing player's
// point is raised by the eye height.
glm::vec3 NPCAttack::aim_point() {
    fw::SoldierBrain& brain = *AIComponent;
    const glm::vec3 p = brain.lastSeenTargetPos;
    if (glm::distance(object().position(), p) <= kPointBlank) return p;
    Random& rnd = world().random();
    glm::vec3 spread;
    spread.x = rnd.range(-inaccuracy, inaccuracy);
    spread.y = rnd.range(-inaccuracy, inaccuracy);
    spread.z = rnd.range(-inaccuracy, inaccuracy);
    if (brain.targetBrain) return p + spread;
    bool low = FPSWalker && (FPSWalker->crouched || FPSWalker->prone);
    if (low || !playerObj) return p + spread;
    return p + spread + playerObj->up() * brain.targetEyeHeight;
}

void NPCAttack::FireOneShot() {
    struck_.reset();
    // Without a brain nothing is aimed or traced, yet the round still uses ammunition and counts
    // toward the burst.
    if (AIComponent) {
        targetPos = aim_point();
        rayOrigin = object().position() + glm::vec3(0.0f, AIComponent->eyeHeight, 0.0f);
        // The trace ends at the aimed point, so nothing behind it can be struck. If eye and point
        // coincide there is no direction to normalize, and the soldier's forward stands in.
        glm::vec3 to = targetPos - rayOrigin;
        float length = glm::length(to);
        targetDir = length > 1e-6f ? to / length : object().forward();
        if (muzzleFlashTransform && impacts)
            impacts->Tracer(targetDir, muzzleFlashTransform->position(), kTracerDistance, 0.0f, false);

        hitObject = false;
        hits.clear();
        if (PhysicsWorld* physics = PhysicsWorld::of(world()))
            physics->raycast_all(hits, rayOrigin, targetDir, length, AIComponent->searchMask);
        // The list is spelled out only for a log that keeps it: a shot in play builds no text.
        if (log::get().should_log(spdlog::level::debug)) log::debug("{} shot hits {}", object().name(), describe(hits));
        if (const RaycastHit* h = first_foreign_hit(hits, object())) {
            hitObject = true;
            log::debug("{} shot takes {}", object().name(), h->object->name());
            strike(*h);
        } else if (impacts) {
            show_miss(PhysicsWorld::of(world()));
        }
    }

    if (aSource && !firesnd.empty()) {
        aSource->set_clip(firesnd);
        aSource->pitch = world().random().range(fireFxRandPitch, 1.0f);
        // Plays at the same loudness whatever the source's own volume.
        if (aSource->volume > 0.0f) aSource->play_one_shot(aSource->clip, kShotVolume / aSource->volume);
    }
    mFlashState = true;
    bulletsLeft -= 1;
    shotsFired += 1;
    set_enabled(true);
    if (bulletsLeft == 0) start_routine(Reload());
}

void NPCAttack::show_miss(PhysicsWorld* physics) {
    // The shot's own trace ends where it was aimed; a round that passed that point flies on and
    // raises dust where it lands. Only the look: it hurts nothing, pushes nothing and draws
    // nothing from the game's random stream, so the fight goes as it would have.
    if (!physics) return;
    auto h = physics->raycast(targetPos, targetDir, kMissCarry, mask_of(Layer::Props));
    // Colliders attached to a rigid body get no dust. impacts is used unchecked below because the
    // caller has tested it.
    if (!h || !h->collider || h->collider->attached_rigid_body()) return;
    impacts->Impact(h->collider, h->point, true, false, h->normal);
}

void NPCAttack::strike(const RaycastHit& h) {
    Object& target = *h.object;
    struck_ = &target;
    if (h.rigid_body) {
        float step = world().time().fixed_delta;
        // Dividing by the step keeps force times time the same for any step length: at 0.02 s a
        // force of 20 becomes 10, and 10 times 0.02 is 0.2.
        h.rigid_body->add_force_at_position(force * targetDir / (step * 100.0f), h.point);
    }
    const Layer layer = static_cast<Layer>(target.layer());
    if (layer != Layer::PlayerLean && layer != Layer::Player && impacts)
        impacts->Impact(h.collider, h.point, true, isMeleeAttack, h.normal);
    // A damage of 10 yields 10 to 20. The draw comes before the layer is examined, so hits that
    // hurt nobody also advance the random stream.
    damageAmt = world().random().range(damage, 2.0f * damage);

    // Each layer that takes gunfire, and what on it is hurt.
    fw::HitTakers takers = 0;
    switch (layer) {
        case Layer::Props: takers = fw::takers_of({fw::HitOrder::Prop}); break;
        case Layer::Player:
        case Layer::PlayerLean: takers = fw::takers_of({fw::HitOrder::Player}); break;
        case Layer::Soldiers:
            // Squad soldiers of this soldier's own side (team deathmatch) are not hurt by it.
            if (auto* box = target.get<squad::HitBox>(); box && box->healthRef && AIComponent &&
                box->healthRef->isEnemy == (AIComponent->factionNum != fw::kPlayerFaction))
                return;
            takers = fw::takers_of({fw::HitOrder::Character, fw::HitOrder::Location});
            break;
        // Other layers have already had their push and impact effect, but take no damage.
        default: return;
    }
    fw::Hit hit;
    hit.damage = damageAmt;
    hit.attackerPos = object().position();
    hit.attacker = &object();
    hit.isMelee = isMeleeAttack;
    hit.object = &target;
    hit.point = h.point;
    hit.normal = h.normal;
    fw::deliver_hit(target, hit, takers);
}

// With a clip size of 30 and an empty clip, a reserve of 90 becomes 60 and fills the clip; a
// reserve of 20 goes in whole.
Routine NPCAttack::Reload() {
    if (ammo <= 0) co_return;
    reloading = true;
    co_await seconds(reloadTime);
    reloading = false;
    if (ammo < bulletsPerClip) {
        bulletsLeft += ammo;
        ammo = 0;
    } else {
        ammo -= bulletsPerClip - bulletsLeft;
        bulletsLeft = bulletsPerClip;
    }
}

void NPCAttack::on_late_frame() {
    if (!muzzleFlash) return;
    if (now() - shootStartTime < fireRate * kFlashShare) {
        // The flag lights the flash and its glow once per shot, though several frames may fall
        // inside the window.
        if (mFlashState) {
            muzzleFlash->visible = true;
            // The glow is as large as the flash shape is long (along the barrel).
            Object& flash = muzzleFlash->object();
            Effects::of(world()).muzzle_flash(flash.position(), flash.local_scale().z);
            mFlashState = false;
        }
    } else if (!mFlashState) {
        muzzleFlash->visible = false;
    }
}

}  // namespace sp::game
