/*
 * Applies hits to a soldier and carries it from the first wound through death to a ragdoll or a
 * replacement corpse. TakeHit feeds ApplyDamage, which may turn the soldier on its attacker,
 * lowers its health and, at zero, picks RagDollDie for a soldier with several rigid bodies or Die
 * for one with a single body or none. RagDollDie sets a flag that on_frame acts on by handing the
 * limbs to physics, and a delayed routine then pushes them. The enemy counts are static and shared
 * by all soldiers: begin_life zeroes the number left and on_start adds to it, so a group must be
 * created before its first member starts.
 */
#include "combat/CharacterDamage.h"

#include <cmath>

#include "combat/BloodSpray.h"
#include "combat/NPCAttack.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/store.h"
#include "framework/animator.h"
#include "framework/arrow.h"
#include "framework/body_remover.h"
#include "framework/player_controller.h"
#include "framework/player_movement.h"
#include "framework/soldier_brain.h"
#include "framework/soldier_registry.h"
#include "framework/sound.h"
#include "framework/weapon_behaviour.h"
#include "framework/weapon_inventory.h"
#include "frontend/MainUI.h"
#include "names/store_keys.h"
#include "mission/GameController.h"
#include "mission/completion/victory.h"
#include "names/tags.h"

namespace sp::game {

Ref<CharacterDamage> CharacterDamage::Instance;
int CharacterDamage::EnemyCount = 0;
int CharacterDamage::EnemyCountForKills = 0;
int CharacterDamage::totalEnemies = 0;
SP_STATIC(CharacterDamage, Instance);
SP_STATIC(CharacterDamage, EnemyCount);
SP_STATIC(CharacterDamage, EnemyCountForKills);
SP_STATIC(CharacterDamage, totalEnemies);

namespace {
// Turning on the attacker waits until the soldier is below this share of its starting health.
constexpr float kRetaliationHealthShare = 0.65f;
// A melee blow from behind multiplies the damage.
constexpr float kBackStabFactor = 32.0f;
// The bar shows points out of 100, not a share of the starting health: 50 points scale it to 0.5,
// and a soldier with 150 would get 1.5.
constexpr float kHealthBarDivisor = 100.0f;
// The player's eye height a soldier aims at, as a share of the player's capsule.
constexpr float kPlayerEyeShare = 0.25f;
constexpr float kForceDelay = 0.02f;
constexpr float kSkullDelay = 0.5f;
constexpr float kCorpseCastRadius = 0.2f;
constexpr float kCorpseCastRange = 750.0f;
constexpr float kCorpsePush = 10.0f;
// Blasts push from a point this far below their centre, so bodies fly up and away.
constexpr float kBlastLift = 2.5f;
// Compared before the current death is counted, so 30 kills must already stand in
// EnemyCountForKills.
constexpr int kLateKillFrom = 30;
constexpr int kPickItemCount = 7;

const char* const kSquadMateName = "SoldierGoodNPC(Clone)";
const std::string kHitTrigger = "Hitted";

// Prefers the controller above the brain's playerTransform and searches the world when that gives
// none. The result can be null, and callers have to allow for it.
fw::PlayerController* scene_player(World& world, const fw::SoldierBrain* brain) {
    if (brain && brain->playerTransform)
        if (auto* p = brain->playerTransform->get_in_parent<fw::PlayerController>()) return p;
    return world.find_component<fw::PlayerController>(true);
}

CapsuleCollider* player_capsule(fw::PlayerController* player) {
    if (!player || !player->movement) return nullptr;
    return player->movement->capsule.get();
}

// Unit vector from a point 2.5 below the attacker to the victim. With the attacker at the origin
// and the victim at (3, 0, 0), the difference is (3, 2.5, 0), which gives about (0.77, 0.64, 0).
// If the two points coincide there is nothing to normalise, and the push goes straight up.
glm::vec3 blast_push_dir(const glm::vec3& attackerPos, const glm::vec3& victim) {
    glm::vec3 d = victim - (attackerPos - glm::vec3(0.0f, kBlastLift, 0.0f));
    float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
}

// The mission's enemy death sound sits on the scene object named after its field. Found once and
// kept (while it lives), so a kill does not search the scene's objects by name.
struct DieEnemySound {
    Ref<Object> object;
};
Object* die_enemy_sound(World& w) {
    DieEnemySound& kept = w.cache<DieEnemySound>();
    // A failed search is not remembered, so a scene without this object is searched again at the
    // next call.
    if (!kept.object) kept.object = w.find_any("dieEnemySound");
    return kept.object.get();
}

void show_bar(const Ref<Object>& bar, float x) {
    if (bar) bar->set_local_scale({x, 1.0f, 1.0f});
}
}  // namespace

// ------------------------------------------------------------------ counting

void CharacterDamage::EnemyCont() {
    EnemyCount += 1;
    // Follows the count upwards but not down, since Enemykilld leaves it alone: after three starts
    // and one kill, EnemyCount is 2 and totalEnemies is still 3.
    totalEnemies = EnemyCount;
}

void CharacterDamage::Enemykilld(World& world) {
    EnemyCount -= 1;
    log::info("Left Enemies : {}", EnemyCount);
    EnemyCountForKills += 1;
    // Stores the running static as it stands and does not add it to the value already in the
    // store.
    keys::write(world.store(), keys::TotalKilledEnemy, EnemyCountForKills);
    if (GameController* gc = GameController::instance.get()) gc->ShowKillCount(EnemyCountForKills);
}

// Has to come after Enemykilld, because the decision rests on both counts with this death
// included. An empty result means no victory is due yet.
void CharacterDamage::check_victory() {
    if (auto delay = victory_after_kill(EnemyCount, EnemyCountForKills))
        schedule(SP_OP_NAME(CharacterDamage, Victory), *delay);
}

void CharacterDamage::Victory() {
    // A classic mission lost since the last kill (the water) stays lost.
    if (!MainUI::MultiplayerChosen() && GameController::isGameover) return;
    run_victory(world());
}

// ------------------------------------------------------------------ lifecycle

void CharacterDamage::on_create() {
    begin_life();
    die_enemy_sound(world());  // looked up with the soldiers, not in the frame of the first kill
}

// Shared by on_create and Revive. It zeroes the count of enemies left for everyone, so EnemyCont
// must follow it: three creations and then three starts give 3, while a creation between the
// starts would drop those already counted. EnemyCountForKills is kept.
void CharacterDamage::begin_life() {
    Instance = this;
    EnemyCount = 0;
    totalEnemies = 0;
    World& w = world();
    int selected = keys::read(w.store(), keys::SelectedWeapon);
    log::info("SelectedWeapon {}", selected);
    // The stored selection is the default; in multiplayer the inventory's firstWeapon replaces it,
    // provided an inventory exists.
    int index = selected;
    if (auto* inventory = w.find_component<fw::WeaponInventory>(true)) {
        if (MainUI::MultiplayerChosen()) index = inventory->firstWeapon;
        inventory->currentWeapon = index;
    }
    // An index outside the first seven items or past the end of PickItem leaves gunItem as it was.
    if (index >= 0 && index < kPickItemCount && index < static_cast<int>(PickItem.size())) gunItem = PickItem[index];
}

void CharacterDamage::on_enable() {
    bodyRemover = object().get<fw::BodyRemover>();
    if (removeBody && bodyRemover) bodyRemover->set_enabled(false);
    if (!AIComponent) AIComponent = object().get<fw::SoldierBrain>();
    if (fw::SoldierBrain* brain = AIComponent.get(); brain && brain->animator) brain->animator->DeclareTrigger(kHitTrigger);
    // Taken as full health from here on: retaliate divides by it and Revive restores it, so
    // hitPoints must hold the full value when the component is enabled.
    initialHitPoints = hitPoints;
    std::vector<RigidBody*> found;
    object().get_all_in_children<RigidBody>(found);
    // The size of this list decides how the soldier dies: more than one body means a ragdoll,
    // otherwise Die is used.
    bodies.assign(found.begin(), found.end());
}

void CharacterDamage::on_start() { EnemyCont(); }

// Makes a fallen soldier usable again in place. Clearing both ragdoll flags makes on_frame set the
// limbs kinematic and enable the animator again. The brain, its gun and its agent, which
// RagDollDie disables, are not enabled here.
void CharacterDamage::Revive() {
    begin_life();
    hitPoints = initialHitPoints;
    ragdollActive = false;
    ragdollState = false;  // the next frame hands the limbs back to the animation
    explosionCheck = false;
    deathSounded_ = false;
    attackerPos2 = attackDir2 = glm::vec3(0.0f);
    dead.reset();
    for (auto* bar : {&healthofEnemyBar, &healthofEnemyBarBG})
        if (*bar) {
            (*bar)->set_local_scale(glm::vec3(1.0f));
            (*bar)->set_active(false);
        }
    if (removeBody && bodyRemover) bodyRemover->set_enabled(false);
    // Ends an ApplyForce still waiting out its delay, which would otherwise push the revived
    // soldier.
    stop_all_routines();
    EnemyCont();
}

// ragdollActive says the soldier should be a ragdoll, while ragdollState is true when the limbs
// are with the animation. Each handover therefore happens once: both false gives the limbs to the
// animation, both true gives them to physics, and each branch flips ragdollState so that the
// following frames do nothing.
void CharacterDamage::on_frame() {
    if (bodies.size() <= 1) return;
    fw::SoldierBrain* brain = AIComponent.get();
    fw::Animator* animator = brain ? brain->animator.get() : nullptr;
    if (!ragdollActive && !ragdollState) {
        // Alive: the animation drives the limbs.
        for (auto& b : bodies)
            if (b) b->set_kinematic(true);
        if (animator) animator->set_enabled(true);
        if (gunObj) gunObj->set_active(true);
        if (gunInst) world().destroy(*gunInst);
        ragdollState = true;
    } else if (ragdollActive && ragdollState) {
        // Just died: physics takes the limbs, and the body no longer blocks the player.
        if (animator) animator->set_enabled(false);
        fw::PlayerController* player = scene_player(world(), brain);
        CapsuleCollider* capsule = player_capsule(player);
        PhysicsWorld* physics = PhysicsWorld::of(world());
        // A non-null capsule implies that player and player->movement are set, so neither needs
        // its own check. The collisions are switched off before the limbs turn dynamic, so the
        // falling body does not shove the player.
        if (brain && capsule && physics && player->movement->object().shown()) {
            brain->object().each_in_children<Collider>([&](Collider& c) { physics->ignore_collision(c, *capsule); }, true);
        }
        for (auto& b : bodies)
            if (b) b->set_kinematic(false);
        ragdollState = false;
    }
}

// ------------------------------------------------------------------ hits

void CharacterDamage::TakeHit(const fw::Hit& hit) {
    // No struck body and no force are passed on, so a ragdoll killed through this path gets its
    // push from ApplyForce only if the hit was an explosion.
    ApplyDamage(hit.damage, hit.direction, hit.attackerPos, hit.attacker.get(), hit.isPlayer, hit.isExplosion,
                nullptr, 0.0f);
}

// Must run before ApplyDamage lowers hitPoints. With 100 points at the start, a hit taken at 70
// changes nothing, while one taken at 60 (0.6, below 0.65) turns the soldier. Once damaged is set,
// later hits no longer change the target here.
void CharacterDamage::retaliate(Object* attacker, bool isPlayer, bool isExplosion) {
    fw::SoldierBrain* brain = AIComponent.get();
    if (!brain || brain->damaged || brain->huntPlayer || !attacker || isExplosion) return;
    // Measured before this hit lands, so a first hit at full health never turns the soldier.
    if (!(hitPoints / initialHitPoints < kRetaliationHealthShare)) return;
    if (isPlayer) {
        if (brain->ignoreFriendlyFire) return;
        float eye = brain->targetEyeHeight;
        Object* player_object = player_target(eye);
        if (!player_object) return;
        brain->target = player_object;
        brain->targetEyeHeight = eye;
        brain->playerAttacked = true;
        // The player is targeted as a plain object; a brain left from the previous target would no
        // longer match it.
        brain->targetBrain.reset();
        brain->damaged = true;
        return;
    }
    fw::SoldierBrain* other = attacker->get<fw::SoldierBrain>();
    // Attackers without a brain and those of the same faction are ignored.
    if (!other || other->factionNum == brain->factionNum) return;
    brain->target = attacker;
    brain->targetBrain = other;
    brain->targetEyeHeight = other->eyeHeight;
    brain->damaged = true;
}

// eye_height is both input and output: a player capsule 2 units high sets it to 0.5, and without a
// capsule the caller's value stays. The returned object can be null.
Object* CharacterDamage::player_target(float& eye_height) const {
    fw::SoldierBrain* brain = AIComponent.get();
    fw::PlayerController* player = scene_player(world(), brain);
    Object* player_object = brain && brain->playerObj ? brain->playerObj.get() : (player ? &player->object() : nullptr);
    if (CapsuleCollider* capsule = player_capsule(player)) eye_height = capsule->height() * kPlayerEyeShare;
    return player_object;
}

void CharacterDamage::alert_to_player() {
    fw::SoldierBrain* brain = AIComponent.get();
    if (!brain || brain->ignoreFriendlyFire) return;
    float eye = brain->targetEyeHeight;
    if (Object* player_object = player_target(eye)) brain->Alert(*player_object, eye);
}

// Judged from the brain's flag and the weapon in use at this moment, not from anything in the hit
// itself.
bool CharacterDamage::back_stab() const {
    fw::SoldierBrain* brain = AIComponent.get();
    fw::WeaponBehaviour* weapon = fw::WeaponBehaviour::current.get();
    return brain && brain->playerIsBehind && weapon && (weapon->meleeSwingDelay > 0.0f || weapon->meleeActive);
}

void CharacterDamage::ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                                  Object* attacker, bool isPlayer, bool isExplosion, RigidBody* hitBody,
                                  float bodyForce) {
    if (Blood) Blood->Play();
    object().set_tag(object().name() == kSquadMateName ? tags::OtherPlayers : tags::DeadEnemy);
    retaliate(attacker, isPlayer, isExplosion);

    // The plain result is tested first, so the back stab factor matters just for blows the soldier
    // would survive. From 100 points, a blow of 10 leaves 90 and a bar of 0.9; as a back stab it
    // takes 320 and leaves -220.
    float remaining = hitPoints - damage;
    if (remaining <= 0.0f) {
        hitPoints = 0.0f;
    } else if (back_stab()) {
        hitPoints -= kBackStabFactor * damage;  // may go to 0 or below; the bar is left as it was
    } else {
        hitPoints = remaining;
        show_bar(healthofEnemyBar, hitPoints / kHealthBarDivisor);
    }

    // Kept for push_corpse and ApplyForce, which read them later, so they must be set before
    // either death path starts. A further hit during ApplyForce's delay replaces them.
    explosionCheck = isExplosion;
    attackerPos2 = attackerPos;
    attackDir2 = attackDir;
    fw::SoldierBrain* brain = AIComponent.get();
    if (brain) brain->attackedTime = static_cast<float>(world().time().time);

    // Tests hitPoints rather than remaining, because a back stab can kill where the plain damage
    // would not.
    if (hitPoints > 0.0f) {
        if (isPlayer && !isExplosion) alert_to_player();
        if (brain && brain->animator) {
            brain->animator->SetInteger("AnimState", 4);
            brain->animator->SetTrigger(kHitTrigger);
        }
        return;
    }

    // Lethal, and every later hit on the body.
    fire(onDie, object().name());
    if (brain && brain->voice) brain->voice->stop();
    // Must come before RagDollDie, which plays the soldier's own dieSound if deathSounded_ is
    // still false.
    sound_death();
    // The draw comes first, whatever the other conditions, so a seeded run stays the same.
    float roll = world().random().value();
    if (sloMoDeathChance >= roll && isPlayer && EnemyCountForKills >= kLateKillFrom && MainUI::MultiplayerChosen()) {
        log::info_text("######## slow mo #############");
        // Outside a frame the engine removes the soldier at once, leaving nothing to count.
        Ref<Component> self(this);
        // Die does not touch the enemy counts. If a soldier with several bodies outlives this
        // call, RagDollDie below still counts the kill.
        Die();
        if (!self) return;
    }
    // ragdollActive keeps later hits on a fallen body from counting the same kill twice.
    if (bodies.size() <= 1) Die();
    else if (!ragdollActive) RagDollDie(hitBody, bodyForce);
}

// Sounds at most once per life. The flag stays false when the scene has no such source, which
// leaves the cry to RagDollDie.
void CharacterDamage::sound_death() {
    if (deathSounded_) return;
    if (Object* o = die_enemy_sound(world()))
        if (auto* source = o->get<AudioSource>()) {
            source->play();
            deathSounded_ = true;
        }
}

// ------------------------------------------------------------------ death

void CharacterDamage::Die() {
    sound_death();
    log::info_text("Dead");
    if (fw::SoldierBrain* brain = AIComponent.get()) {
        if (brain->registry) brain->registry->Unregister(*brain);
        if (brain->spawner) brain->spawner->Unregister(*brain);
        if (brain->agent) brain->agent->stop();
        brain->StopRoutines();
    }
    // Without a replacement the soldier has left its lists and stopped, but its object stays in
    // the scene.
    if (deadReplacement.empty()) return;

    fw::release_arrows(object());
    Object& corpse = world().instantiate(deadReplacement, object().position(), object().rotation());
    dead = &corpse;
    // From here bodyRemover is the corpse's own, as the soldier's goes away with its object.
    bodyRemover = corpse.get_in_children<fw::BodyRemover>(true);
    // The pose must be copied before the push, because push_corpse sweeps for bodies where they
    // now lie.
    CopyTransformsRecurse(object(), corpse);

    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (CapsuleCollider* capsule = player_capsule(scene_player(world(), AIComponent.get())); capsule && physics) {
        corpse.each_in_children<Collider>([&](Collider& c) { physics->ignore_collision(c, *capsule); }, true);
    }
    push_corpse(corpse);

    if (bodyRemover) {
        if (removeBody) bodyRemover->Begin(bodyStayTime);
        else bodyRemover->set_enabled(false);
    }
    // With notParent set, the immediate parent is destroyed, so the object holding the soldier
    // goes too.
    Object* doomed = notParent && object().parent() ? object().parent() : &object();
    world().destroy(*doomed);
}

// Sweeps a sphere along the hit and pushes the first rigid body found, which depends on raymask
// and need not belong to the corpse. Otherwise a blast throws every part, and any other hit pushes
// the chest alone, away from the attacker.
void CharacterDamage::push_corpse(Object& corpse) {
    PhysicsWorld* physics = PhysicsWorld::of(world());
    const glm::vec3 victim = object().position();
    float dir_len = glm::length(attackDir2);
    // A hit with no direction (enemy gunfire) has nothing to sweep along.
    if (physics && dir_len > 1e-6f) {
        auto hit = physics->sphere_cast(attackerPos2, kCorpseCastRadius, attackDir2 / dir_len, kCorpseCastRange, raymask);
        if (hit && hit->rigid_body && attackDir2.x != 0.0f) {
            // The direction is not normalised here, so its length scales the push: length 1 gives
            // an impulse of 10, length 2 gives 20.
            hit->rigid_body->add_force(attackDir2 * kCorpsePush, ForceMode::Impulse);
            return;
        }
    }
    corpse.each_in_children<RigidBody>([&](RigidBody& b) {
        if (explosionCheck) {
            // The strength is drawn anew for each body, so the parts do not fly off as one.
            b.add_force(blast_push_dir(attackerPos2, victim) * world().random().range(4.5f, 7.5f), ForceMode::Impulse);
        } else if (b.object().name() == "Chest") {
            glm::vec3 d = victim - attackerPos2;
            float len = glm::length(d);
            if (len > 1e-6f) b.add_force(d / len * kCorpsePush, ForceMode::Impulse);
        }
    }, true);
}

void CharacterDamage::RagDollDie(RigidBody* hitBody, float bodyForce) {
    // The soldier's own death cry stands in only where the mission has no death sound.
    if (!dieSound.empty() && !deathSounded_) {
        fw::play_at_point(world(), dieSound, object().position(), 1.0f, 1.0f, 1.0f, 1.0f, 500.0f);
        deathSounded_ = true;
    }
    Enemykilld(world());
    object().set_tag(tags::DeadEnemy);
    for (auto* bar : {&healthofEnemyBar, &healthofEnemyBarBG})
        if (*bar) {
            show_bar(*bar, 0.0f);
            (*bar)->set_active(false);
        }
    check_victory();

    fw::SoldierBrain* brain = AIComponent.get();
    if (brain) {
        if (brain->registry) brain->registry->Unregister(*brain);
        if (brain->spawner) brain->spawner->Unregister(*brain);
        if (brain->animator) brain->animator->set_enabled(false);
    }
    // Only marks the change; on_frame makes the limbs dynamic when it next runs.
    ragdollActive = true;
    if (brain) {
        // An NPCAttack gun may be caught in mid-shot, and its muzzle flash would stay visible once
        // the gun is disabled.
        if (auto* gun = dynamic_cast<NPCAttack*>(brain->gun.get())) {
            if (gun->muzzleFlash) gun->muzzleFlash->visible = false;
            gun->set_enabled(false);
        } else if (brain->gun) {
            brain->gun->set_enabled(false);
        }
        brain->StopRoutines();
        if (brain->agent) brain->agent->set_enabled(false);
        brain->set_enabled(false);
    }
    // Runs on this component, which stays enabled, so disabling the brain above does not affect
    // it.
    start_routine(ApplyForce(hitBody, bodyForce));
    if (bodyRemover) {
        if (removeBody) bodyRemover->Begin(bodyStayTime);
        else bodyRemover->set_enabled(false);
    }
}

Routine CharacterDamage::ApplyForce(RigidBody* body, float /*force: the push is attackForce*/) {
    // The struck body may be destroyed during the delay, so it is held by a Ref and tested again
    // before the push.
    Ref<RigidBody> hit_body(body);
    // Bullet does not move a kinematic body by an impulse, so the push has to wait for on_frame to
    // release the limbs. At 60 frames a second a frame lasts about 0.017 s, a little less than
    // this delay.
    co_await seconds(kForceDelay);
    if (explosionCheck) {
        const glm::vec3 victim = object().position();
        for (auto& b : bodies)
            if (b) b->add_force(blast_push_dir(attackerPos2, victim) * world().random().range(2.5f, 4.5f), ForceMode::Impulse);
    } else if (hit_body) {
        hit_body->add_force(attackDir2 * attackForce, ForceMode::Impulse);
    }
}

void CharacterDamage::OnDieEnemy() {
    if (Blood) Blood->Play();
    schedule(SP_OP_NAME(CharacterDamage, SkullDest), kSkullDelay);
}

void CharacterDamage::SkullDest() {
    if (Skull) Skull->set_active(false);
}

// Poses dst like src from the top down, since moving a parent after its children would carry them
// out of place. Children are paired by name, the first match winning; one without a match keeps
// its local pose, and nothing below it is visited. Scale is not copied.
void CharacterDamage::CopyTransformsRecurse(const Object& src, Object& dst) {
    dst.set_position(src.position());
    dst.set_rotation(src.rotation());
    for (Object* child : dst.children()) {
        for (Object* match : src.children())
            if (match->name() == child->name()) {
                CopyTransformsRecurse(*match, *child);
                break;
            }
    }
}

}  // namespace sp::game
