/*
 * Turns a hit on one body part into damage to the soldier it belongs to. TakeHit unpacks the hit
 * for ApplyDamage, which reaches the soldier's CharacterDamage through AIComponent and then
 * decides whether the hit was a killing head shot. begin_life sets a part up both at creation and
 * when its soldier is revived. on_contact stops a live soldier's parts colliding with those of a
 * soldier whose brain is disabled.
 */
#include "combat/LocationDamage.h"

#include "combat/CharacterDamage.h"
#include "combat/TimedPanel.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "framework/soldier_brain.h"
#include "framework/sound.h"
#include "names/tags.h"

namespace sp::game {

Ref<LocationDamage> LocationDamage::instance;
int LocationDamage::HeadShotCounter = 0;
SP_STATIC(LocationDamage, instance);
SP_STATIC(LocationDamage, HeadShotCounter);

namespace {
// The panel waits hidden for its first head shot, so hidden objects count too.
Object* first_tagged(World& world, const std::string& tag) {
    for (Object* o : world.objects())
        if (o->tag() == tag) return o;
    return nullptr;
}
}  // namespace

void LocationDamage::on_create() { begin_life(); }

void LocationDamage::begin_life() {
    instance = this;
    headShotState = false;
    HeadShotCounter = 0;
    // A soldier stood up again still knows the panel; only a new one looks for it.
    if (!HeadShotPanel) HeadShotPanel = first_tagged(world(), tags::HeadShotPanel);
}

void LocationDamage::on_enable() {
    headShotState = false;
    thisRigidBody = object().get<RigidBody>();
}

// Goes through the brain, so a part whose AIComponent is unset has no health and ApplyDamage drops
// its hits with a warning.
CharacterDamage* LocationDamage::health() const {
    return AIComponent ? AIComponent->healthAs<CharacterDamage>() : nullptr;
}

void LocationDamage::TakeHit(const fw::Hit& hit) {
    ApplyDamage(hit.damage, hit.direction, hit.attackerPos, hit.attacker.get(), hit.isPlayer, hit.isExplosion);
}

void LocationDamage::ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                                 Object* attacker, bool isPlayer, bool isExplosion) {
    CharacterDamage* cd = health();
    if (!cd) {
        log::warn_text(
            "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script component, "
            "please set reference in inspector.");
        return;
    }
    // Hits from anyone but the player skip the multiplier and the head-shot steps.
    if (!isPlayer) {
        cd->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion, thisRigidBody.get(), damageForce);
        return;
    }
    const bool alive_before = cd->hitPoints > 0.0f;
    // The damage call can destroy the soldier and this part with it, so both are watched through
    // Refs before any member is read again.
    Ref<CharacterDamage> soldier(cd);
    Ref<Component> self(this);
    cd->ApplyDamage(damage * damageMultiplier, attackDir, attackerPos, attacker, true, isExplosion,
                    thisRigidBody.get(), damageForce);
    // A soldier replaced by its corpse may already be gone.
    if (!soldier || !self) return;

    const bool head = !headShot.empty();
    const bool killing = cd->hitPoints <= 0.0f;
    // Range limits the sound alone: a head kill from 20 away is silent but still raises the
    // counter.
    const bool near = glm::distance(object().position(), attackerPos) < kHeadShotRange;
    if (!head || !killing || isExplosion) return;
    if (near && !headShotState)
        fw::play_at_point(world(), headShot, object().position(), 0.6f, 0.0f, 1.0f, 1.0f, 500.0f);
    // Counted once per soldier, from any range: only the hit that takes it from alive to dead.
    if (alive_before) {
        HeadShotCounter += 1;
        if (HeadShotPanel) TimedPanel::ShowFor(*HeadShotPanel, kHeadShotPanelTime);
    }
}

void LocationDamage::on_contact(const Contact& contact) {
    // The live part does the work: a part whose own brain is disabled leaves here, and two live
    // soldiers leave at the test below, so they still collide.
    if (!AIComponent || !AIComponent->enabled() || !contact.object || !contact.collider || !contact.this_collider) return;
    LocationDamage* other = contact.object->get<LocationDamage>();
    if (!other || !other->AIComponent || other->AIComponent->enabled()) return;
    if (PhysicsWorld* physics = PhysicsWorld::of(world()))
        physics->ignore_collision(*contact.collider, *contact.this_collider);
}

}  // namespace sp::game
