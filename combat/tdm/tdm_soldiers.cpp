#include "combat/tdm/tdm_soldiers.h"

#include <algorithm>

#include "combat/CharacterDamage.h"
#include "combat/soldier_body.h"
#include "combat/tdm/CustomAI_Enemy.h"
#include "combat/tdm/RespawnTDMChar.h"
#include "combat/tdm/SquadMemberSetter.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "names/palette.h"
#include "names/tags.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "framework/ammo_pickup.h"
#include "framework/animator.h"
#include "framework/hit.h"
#include "framework/object_pool.h"
#include "framework/soldier_brain.h"
#include "names/store_keys.h"
#include "mission/GameController.h"
#include "mission/PlayerSteps.h"
#include "framework/player_controller.h"
#include "squad/player_shot.h"
#include "squad/hit_box.h"
#include "squad/soldier_builder.h"
#include "squad/squad_gun.h"
#include "squad/squad_health.h"

namespace sp::game {

namespace {
// Side colours, in one place: the player's squad blue, the enemies khaki with red armbands.
const Color kMateBody = palette::TeamBlue;
const Color kMateAccent = palette::Text;
const Color kEnemyBody = palette::Khaki;
const Color kEnemyAccent = palette::Red;
const Color kBarColour = palette::Red;
const Color kRifle = palette::GunMetal;

// A hit that leaves this little health, or lands on a hit box above this multiplier (a head),
// credits the player with the kill.
constexpr float kNearlyDead = 10.0f;
// Compared strictly, so a multiplier of exactly 15 is no head shot.
constexpr float kHeadMultiplierFloor = 15.0f;
constexpr float kBarSpeed = 1.5f;
constexpr float kBarWidth = 0.8f;

struct Kind {
    const char* label;
    float health;
    float gunDamage;
    float runSpeed;
};
// Indexed by soldier id, so reordering the rows changes which soldier an id in a roster stands
// for: 1 is the Heavy, with more health and damage but less speed.
const Kind kEnemyKind[kEnemyKinds] = {{"Rifleman", 100.0f, 5.0f, 4.2f},
                                      {"Heavy", 160.0f, 7.0f, 3.4f},
                                      {"Scout", 80.0f, 4.0f, 5.0f}};
const Kind kMateKind = {"Mate", 100.0f, 5.0f, 4.2f};

void paint(Object& root, bool enemy) {
    if (auto* look = root.get<MeshRenderer>()) {
        look->color = enemy ? kEnemyBody : kMateBody;
        look->accent = enemy ? kEnemyAccent : kMateAccent;
    }
}

// A bar above an enemy's head: the image keeps the fill amount, the shape shows it.
Image& health_bar(World& world, Object& root) {
    Object& bar = world.create("healthBar", &root);
    bar.set_local_position({0.0f, 2.1f, 0.0f});
    Image& image = bar.add<Image>();
    image.filled = true;
    image.raycast_target = false;
    // The death bar's step finds this shape as child 0 of the bar, so nothing may be created under
    // the bar before it.
    Object& fill = world.create("healthBarFill", &bar);
    fill.set_local_scale({kBarWidth, 0.07f, 0.02f});
    fill.add<MeshRenderer>().set(MeshKind::Box, kBarColour);
    return image;
}

void build_weapon_drop(World& world, Object& root) {
    root.add<MeshRenderer>().set(MeshKind::Box, kRifle);
    root.set_local_scale({0.08f, 0.1f, 0.8f});
    root.add<CustomWeaponPickUp>();
    root.add<fw::AmmoPickup>();  // a kill's weapon refills the player who walks over it
}
// A kill's weapon lies where the soldier fell for a while: taken from the match's pool of drops
// of that template when there is one, built otherwise.
void drop_weapon(World& world, const std::string& templ, const glm::vec3& at) {
    fw::ObjectPool* pool = nullptr;
    world.for_each_component<fw::ObjectPool>([&](fw::ObjectPool& p) {
        if (!pool && p.templateName == templ) pool = &p;
    });
    // The drop is taken and its return booked in one go. If the pool gives none, the kill leaves
    // no weapon; nothing is built in its place.
    if (pool) {
        if (Object* drop = pool->Take(at)) pool->Return(*drop, kDropStayTime);
        return;
    }
    if (!World::has_template(templ)) return;
    Object& drop = world.instantiate(templ, at);
    world.destroy(drop, kDropStayTime);
}
}  // namespace

std::string squad_enemy_template(int id) { return "SquadEnemy" + std::to_string(id); }

Object& build_squad_soldier(World& world, const std::string& name, bool enemy, int id, Object* parent,
                            const glm::vec3& feet, float yaw) {
    const Kind& kind = enemy ? kEnemyKind[std::clamp(id, 0, kEnemyKinds - 1)] : kMateKind;
    squad::SoldierSetup setup;
    setup.name = name;
    setup.position = feet;
    setup.yaw = yaw;
    setup.enemy = enemy;
    setup.health = kind.health;
    setup.id = enemy ? id : 0;
    // Enemies carry the tag the player's squad hunts on their animator's object, which the death
    // step retags; their root keeps "Enemy", which the player's shot rule looks for.
    if (enemy) setup.animatorTag = tags::OtherPlayers;
    Object& root = squad::build_soldier(world, setup, parent);
    paint(root, enemy);
    // Jointed and animated like the campaign's soldiers, in the side's own colours.
    const Color body = enemy ? kEnemyBody : kMateBody;
    dress_soldier_figure(world, root, {body, Color{body.r * 0.72f, body.g * 0.72f, body.b * 0.72f, 1.0f}, enemy ? kEnemyAccent : kMateAccent});
    world.begin_build();
    auto& health = *root.get<squad::SquadHealth>();
    health.weapons = {kWeaponDropTemplate};
    health.deathStep.set(tdm_death_step);
    health.healthBarStep.set(tdm_health_bar_step);
    if (enemy) health.healthBar = &health_bar(world, root);
    if (auto* gun = root.get<squad::SquadGun>()) gun->damage = kind.gunDamage;
    if (auto* brain = root.get<fw::SoldierBrain>()) brain->runSpeed = kind.runSpeed;
    root.add<CustomAI_Enemy>().isCompanion = !enemy;
    world.end_build();
    return root;
}

Object& build_framework_enemy(World& world, Object* parent, const glm::vec3& feet, float yaw) {
    world.begin_build();
    Object& root = world.create(kFrameworkEnemyName, parent);
    root.set_position(feet);
    root.set_euler({0.0f, yaw, 0.0f});
    // Here the tag sits on the root itself, unlike a squad enemy's, which is on its animator's
    // object; reviving has to restore it in the same place.
    root.set_tag(tags::OtherPlayers);
    equip_campaign_soldier(world, root, SoldierLoadout{100.0f, "AK-47", 2, {}});
    root.add<CustomAI_Enemy>().isCompanion = false;
    world.end_build();
    return root;
}

void register_tdm_templates() {
    // The static's initialiser runs once per process, so both the roster and install_tdm_combat
    // can call this without adding a template twice.
    static const bool done = [] {
        auto& t = TemplateRegistry::instance();
        t.add(kSquadMateTemplate, [](World& w, Object* parent) -> Object& {
            return build_squad_soldier(w, kSquadMateTemplate, false, 0, parent);
        });
        for (int id = 0; id < kEnemyKinds; ++id) {
            std::string name = squad_enemy_template(id);
            // Name and id are captured by value because the builder outlives this loop.
            t.add(name, [name, id](World& w, Object* parent) -> Object& {
                return build_squad_soldier(w, name, true, id, parent);
            });
        }
        t.add(kFrameworkEnemyTemplate, [](World& w, Object* parent) -> Object& { return build_framework_enemy(w, parent); });
        t.add(kWeaponDropTemplate, [](World& w, Object* parent) -> Object& {
            Object& root = w.create(kWeaponDropTemplate, parent);
            build_weapon_drop(w, root);
            return root;
        });
        return true;
    }();
    (void)done;
}

// ------------------------------------------------------------------ the squad soldier's steps

void tdm_death_step(squad::SquadHealth& h) {
    GameController* gc = GameController::instance.get();
    RespawnTDMChar* respawner = RespawnTDMChar::instance.get();
    World& world = h.world();
    // A soldier falling after the result (a hazard, a shot already in flight) only falls.
    if (gc && gc->MatchDecided()) h.diedOnce = true;
    bool keepBody = false;
    if (!h.diedOnce) {
        if (h.isEnemy) {
            if (h.healthBar) h.healthBar->object().set_active(false);
            if (respawner) respawner->EnemyRespawn(h.id, &h.object());
            else log::error("team deathmatch: no respawner for '{}'", h.name());
            if (h.hitByPlayer) {
                if (gc) {
                    gc->playerKills += 1;
                    gc->playerKillStreak += 1;
                    gc->CheckBadges(h.headShot);
                    if (h.headShot) gc->headShots += 1;
                }
                if (!h.weapons.empty()) drop_weapon(world, h.weapons[h.randomWeapon], h.object().position());
                h.headShot = false;
                h.hitByPlayer = false;
            }
            if (gc) gc->playerScore += 1;
        } else {
            if (respawner) respawner->CompanionRespawn(&h.object());
            else log::error("team deathmatch: no respawner for '{}'", h.name());
            if (gc) gc->enemyScore += 1;
        }
        h.diedOnce = true;
        // The respawner stands this very soldier up again, so its body stays until then.
        keepBody = respawner != nullptr;
    }
    if (gc && !gc->MatchDecided()) gc->UpdateTDMScoreCounter();
    if (!h.enabled()) return;
    for (auto& b : h.rigidBodies)
        if (b) {
            b->set_freeze_rotation(false);
            b->set_kinematic(false);
        }
    for (auto& c : h.ragdollColliders)
        if (c) c->set_enabled(true);
    if (h.gunAiming) h.gunAiming->set_enabled(false);
    if (h.animator) {
        h.animator->set_enabled(false);
        if (h.isEnemy) h.animator->object().set_tag(tags::DeadEnemy);
    }
    // A fallen mate is no longer one the enemy squad hunts (its respawn tags it again).
    if (!h.isEnemy && h.object().compare_tag(tags::Player)) h.object().set_tag(tags::DeadEnemy);
    if (h.gun) h.gun->set_enabled(false);
    h.set_enabled(false);
    // A soldier nobody brings back goes after a while.
    if (!keepBody) world.destroy(h.object(), kBodyStayTime);
}

void revive_tdm_soldier(Object& body, const glm::vec3& position, const glm::quat& rotation) {
    body.set_position(position);
    body.set_rotation(rotation);
    auto* h = body.get<squad::SquadHealth>();
    if (!h) return;
    h->revive();
    if (h->isEnemy && h->animator) h->animator->object().set_tag(tags::OtherPlayers);
    if (!h->isEnemy) body.set_tag(tags::Player);
    if (auto* ai = body.get<CustomAI_Enemy>()) ai->Restart();
}

bool revive_framework_enemy(Object& body, const glm::vec3& position, const glm::quat& rotation) {
    // On failure the tag and the target picking stay untouched, and the caller learns that this
    // body cannot be reused.
    if (!revive_campaign_soldier(body.world(), body, position, rotation)) return false;
    body.set_tag(tags::OtherPlayers);
    if (auto* ai = body.get<CustomAI_Enemy>()) ai->Restart();
    return true;
}

void tdm_health_bar_step(squad::SquadHealth& h) {
    Image* bar = h.healthBar.get();
    if (!bar) return;
    GameController* gc = GameController::instance.get();
    if (gc && gc->MainPlayer) bar->object().look_at(gc->MainPlayer->position());
    // The share of health left, from which the fill is eased; a starting health of zero gives an
    // empty bar instead of a division by zero.
    float goal = h.startingHealth > 0.0f ? h.health / h.startingHealth : 0.0f;
    float t = kBarSpeed * h.world().time().delta;
    // Closes part of the gap each frame: with a delta of 0.02 t is 0.03, so a full bar with a goal
    // of 0.5 moves to 0.985. Capping t at 1 keeps a long frame from overshooting the goal.
    bar->set_fill(bar->fill_amount + (goal - bar->fill_amount) * std::min(t, 1.0f));
    if (Object* fill = bar->object().child(0)) fill->set_local_scale({kBarWidth * bar->fill_amount, 0.07f, 0.02f});
}

// Scales a player's hit by the stored fire setting: 20 damage becomes 10 for 1 and 5 for 2. Any
// other value gives 0, which the caller takes as no damage at all.
float tdm_shot_factor(int autoFire) {
    if (autoFire == 1) return 0.5f;
    if (autoFire == 2) return 0.25f;
    return 0.0f;
}

void tdm_player_shot(squad::HitBox& box, const fw::Hit& hit) {
    squad::SquadHealth* h = box.healthRef.get();
    if (!h) return;
    // Judged on the health before this hit: at 9 any hit is marked as the player's, at 10 only one
    // on a box above the head limit. The marks must be set before ApplyDamage, since the death
    // step reads them.
    if (h->health < kNearlyDead || box.damageMultiplier > kHeadMultiplierFloor) {
        h->headShot = box.damageMultiplier > kHeadMultiplierFloor;
        h->hitByPlayer = true;
    } else {
        // A later hit that does not qualify withdraws the credit an earlier one gave.
        h->hitByPlayer = false;
    }
    // Read from the store at each hit, so a changed setting counts from the next shot.
    float factor = tdm_shot_factor(keys::read(box.world().store(), keys::AutoFire));
    if (factor > 0.0f) box.ApplyDamage(hit.damage * factor);
}

}  // namespace sp::game

namespace sp::game {

void add_tdm_shot_rule(fw::PlayerController& player) {
    // No friendly fire in a bot match: the player's shots on his own squad land and do nothing.
    player.hooks.shotRules.add([](const fw::Hit& hit) {
        if (!hit.object || !hit.isPlayer) return false;
        squad::SquadHealth* h = hit.object->get_in_parent<squad::SquadHealth>();
        return h && !h->isEnemy;
    });
    player.hooks.shotRules.add([](const fw::Hit& hit) {
        auto at = squad::enemy_box_hit(hit);
        if (at) tdm_player_shot(*at->box, at->hit);
        return at.has_value();
    });
}

void install_tdm_combat() {
    register_tdm_templates();
    // Squad enemies count as live soldiers for the aim ray, beside the framework's.
    SoldierProbe::alive.add([](Object& o) {
        squad::SquadHealth* h = o.get_in_parent<squad::SquadHealth>();
        return h && h->isEnemy && !h->dead() && !h->diedOnce;
    });
    SoldierProbe::holdFire.set([](Object& o) {
        squad::SquadHealth* h = o.get_in_parent<squad::SquadHealth>();
        return h && (!h->isEnemy || h->dead() || h->diedOnce);
    });
}

}  // namespace sp::game
