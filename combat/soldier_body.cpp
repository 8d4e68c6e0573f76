#include "combat/soldier_body.h"

#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "combat/BloodSpray.h"
#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "combat/NPCAttack.h"
#include "combat/TimedPanel.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "framework/animator.h"
#include "engine/physics/physics_world.h"
#include "framework/arrow.h"
#include "framework/body_remover.h"
#include "framework/player_controller.h"
#include "framework/player_movement.h"
#include "framework/soldier_brain.h"
#include "names/layers.h"
#include "names/tags.h"
#include "names/palette.h"

namespace sp::game {

namespace {

enum class Shape { Box, Sphere };
enum class Paint { Uniform, Trousers, Skin, Accent };

struct PartSpec {
    const char* name;
    Shape shape;
    MeshKind mesh;
    glm::vec3 center;  // above the feet
    glm::vec3 size;
    float mass;
    float multiplier;
    bool head;
    Paint paint;
};

// Capsule torso, sphere head, box limbs.
const PartSpec kParts[] = {
    {"Chest", Shape::Box, MeshKind::Capsule, {0.0f, 1.17f, 0.0f}, {0.44f, 0.33f, 0.26f}, 20.0f, kChestMultiplier, false, Paint::Uniform},
    {"Head", Shape::Sphere, MeshKind::Sphere, {0.0f, 1.62f, 0.0f}, {0.28f, 0.28f, 0.28f}, 5.0f, kHeadMultiplier, true, Paint::Skin},
    {"ArmL", Shape::Box, MeshKind::Box, {-0.31f, 1.17f, 0.0f}, {0.12f, 0.6f, 0.12f}, 4.0f, kArmMultiplier, false, Paint::Accent},
    {"ArmR", Shape::Box, MeshKind::Box, {0.31f, 1.17f, 0.0f}, {0.12f, 0.6f, 0.12f}, 4.0f, kArmMultiplier, false, Paint::Uniform},
    {"LegL", Shape::Box, MeshKind::Box, {-0.12f, 0.42f, 0.0f}, {0.16f, 0.84f, 0.16f}, 8.0f, kLegMultiplier, false, Paint::Trousers},
    {"LegR", Shape::Box, MeshKind::Box, {0.12f, 0.42f, 0.0f}, {0.16f, 0.84f, 0.16f}, 8.0f, kLegMultiplier, false, Paint::Trousers},
};

struct WeaponProfile {
    float damage;
    float fireRate;
    int burstShots;
    int randomShots;
    float inaccuracy;
    const char* sound;
};

const std::map<std::string, WeaponProfile>& weapon_profiles() {
    static const std::map<std::string, WeaponProfile> profiles = {
        {"MP5", {3.0f, 0.08f, 3, 2, 0.7f, "shot_smg"}},
        {"AK-47", {4.0f, 0.1f, 2, 2, 0.6f, "shot_rifle"}},
        {"M16", {4.0f, 0.09f, 3, 1, 0.55f, "shot_rifle"}},
        {"LMG", {3.5f, 0.08f, 4, 3, 0.8f, "shot_lmg"}},
        {"Sniper", {12.0f, 1.2f, 0, 0, 0.25f, "shot_sniper"}},
    };
    return profiles;
}

Color part_color(const PartSpec& p, const SoldierLook& look) {
    switch (p.paint) {
        case Paint::Uniform: return look.uniform;
        case Paint::Trousers: return look.trousers;
        case Paint::Skin: return palette::Skin;
        case Paint::Accent: return look.accent;
    }
    return look.uniform;
}

// Shapes that only dress a part (no collider): they move with it, ragdoll included.
void dress(World& world, Object& part, const char* name, MeshKind mesh, glm::vec3 at, glm::vec3 scale, Color color) {
    Object& o = world.create(name, &part);
    set_layer(o, Layer::Soldiers);
    o.set_local_position(at);
    o.set_local_scale(scale);
    o.add<MeshRenderer>().set(mesh, color);
}

constexpr float kCorpseSleepLinear = 1.6f;
constexpr float kCorpseSleepAngular = 2.5f;

// `look` empty: a corpse, every part darkened.
Object& make_part(World& world, Object& parent, const PartSpec& p, const SoldierLook* look, bool dynamic) {
    Object& o = world.create(p.name, &parent);
    set_layer(o, Layer::Soldiers);
    o.set_local_position(p.center);
    o.set_local_scale(p.size);
    o.add<MeshRenderer>().set(p.mesh, look ? part_color(p, *look) : palette::DeadUniform);
    if (p.head) {
        // Helmet and its band, in the head's own (unit sphere) space.
        dress(world, o, "Helmet", MeshKind::Sphere, {0, 0.22f, -0.02f}, {1.12f, 0.7f, 1.15f}, look ? look->trousers : palette::DeadUniform);
        dress(world, o, "HelmetBand", MeshKind::Cylinder, {0, 0.12f, -0.02f}, {1.16f, 0.14f, 1.18f}, look ? look->accent : palette::DeadUniform);
    }
    if (p.shape == Shape::Sphere) o.add<SphereCollider>(0.5f);
    else o.add<BoxCollider>(glm::vec3(1.0f));
    auto& body = o.add<RigidBody>(p.mass);
    body.set_kinematic(!dynamic);
    // A settled corpse's limbs keep trembling against their joints (up to about 1.2 rad/s);
    // above that it sleeps instead of being simulated for as long as it lies there.
    body.set_sleep_speeds(kCorpseSleepLinear, kCorpseSleepAngular);
    return o;
}

MeshKind soldier_gun(const std::string& weapon) {
    if (weapon == "MP5") return MeshKind::Smg;
    if (weapon == "LMG") return MeshKind::Lmg;
    if (weapon == "Sniper") return MeshKind::Sniper;
    return MeshKind::Rifle;
}

// Joins every limb to the chest at the point where they meet.
void join_to_chest(Object& chest, Object& part, const PartSpec& p) {
    auto* chest_body = chest.get<RigidBody>();
    auto& joint = part.add<Joint>(chest_body);
    glm::vec3 toward = kParts[0].center - p.center;
    // Anchor on the part's end nearest the chest, in the part's local (unscaled) space.
    glm::vec3 local = glm::clamp(toward / p.size, glm::vec3(-0.5f), glm::vec3(0.5f));
    joint.set_anchor(local);
    joint.set_limits(p.head ? 35.0f : 70.0f, 25.0f);
}

// A thin bar above the head: the foreground's x scale follows the hit points.
Object& health_bar(World& world, Object& soldier, const char* name, Color color, float z) {
    Object& bar = world.create(name, &soldier);
    bar.set_local_position({0.0f, 2.05f, z});
    Object& shape = world.create(std::string(name) + "Shape", &bar);
    shape.set_local_scale({0.8f, 0.07f, 0.02f});
    shape.add<MeshRenderer>().set(MeshKind::Box, color);
    bar.set_active(false);
    return bar;
}

void build_corpse(World& world, Object& root) {
    set_layer(root, Layer::Soldiers);
    root.set_tag(tags::DeadEnemy);
    std::map<std::string, Object*> parts;
    for (const PartSpec& p : kParts) {
        Object& part = make_part(world, root, p, nullptr, true);
        part.set_tag(tags::DeadEnemy);
        parts[p.name] = &part;
    }
    for (const PartSpec& p : kParts)
        if (std::string(p.name) != "Chest") join_to_chest(*parts["Chest"], *parts[p.name], p);
    root.add<fw::BodyRemover>();
}

}  // namespace

void register_soldier_templates() {
    static const bool done = [] {
        TemplateRegistry::instance().add(kSoldierCorpseTemplate, [](World& world, Object* parent) -> Object& {
            Object& root = world.create(kSoldierCorpseTemplate, parent);
            build_corpse(world, root);
            return root;
        });
        return true;
    }();
    (void)done;
}

namespace {

struct Core {
    fw::SoldierBrain* brain;
    CharacterDamage* health;
    NPCAttack* gun;
};

// The root's components, in the order the brain expects to find them; the limbs come after.
Core equip_core(World& world, Object& slot, const SoldierLoadout& loadout) {
    set_layer(slot, Layer::Soldiers);
    if (auto* drawn = slot.get<MeshRenderer>()) drawn->visible = false;  // the parts draw the body

    auto& brain = slot.add<fw::SoldierBrain>();
    brain.factionNum = loadout.faction;
    slot.add<NavAgent>(brain.runSpeed);
    Object& animated = world.create("Animator", &slot);
    brain.animator = &animated.add<fw::Animator>();
    auto& voice = slot.add<AudioSource>();
    voice.spatial_blend = 1.0f;
    brain.voice = &voice;
    auto& health = slot.add<CharacterDamage>();
    health.hitPoints = loadout.hitPoints;
    health.dieSound = "enemy_death";
    auto& gun = slot.add<NPCAttack>();
    apply_soldier_weapon(gun, loadout.weapon);
    slot.add<fw::BodyRemover>();
    health.removeBody = true;

    // The gun of the soldier's weapon, held at the hip, its flash at the barrel's end.
    MeshKind model = soldier_gun(loadout.weapon);
    GunMuzzle muzzle = gun_muzzle(model);
    const glm::vec3 hands{0.22f, 1.12f, 0.2f};
    Object& rifle = world.create("Rifle", &slot);
    rifle.set_local_position(hands);
    rifle.add<MeshRenderer>().set(model, palette::GunMetal).accent = loadout.look.accent;
    health.gunObj = &rifle;
    Object& flash = world.create("MuzzleFlash", &slot);
    flash.set_local_position(hands + muzzle.point);
    flash.set_local_scale(glm::vec3(muzzle.flash_size));
    auto& flash_look = flash.add<MeshRenderer>().set(MeshKind::Sphere, palette::MuzzleFlash);
    flash_look.visible = false;
    gun.muzzleFlash = &flash_look;

    health.healthofEnemyBarBG = &health_bar(world, slot, "healthofEnemyBarBG", palette::Card, 0.01f);
    health.healthofEnemyBar = &health_bar(world, slot, "healthofEnemyBar", palette::Red, 0.0f);
    return {&brain, &health, &gun};
}
}  // namespace

void apply_soldier_weapon(NPCAttack& gun, const std::string& weapon) {
    auto it = weapon_profiles().find(weapon);
    if (it == weapon_profiles().end()) return;
    const WeaponProfile& w = it->second;
    gun.damage = w.damage;
    gun.fireRate = w.fireRate;
    gun.burstShots = w.burstShots;
    gun.randomShots = w.randomShots;
    gun.inaccuracy = w.inaccuracy;
    gun.firesnd = w.sound;
}

CharacterDamage& equip_campaign_soldier(World& world, Object& slot, const SoldierLoadout& loadout) {
    if (auto* existing = slot.get<CharacterDamage>()) return *existing;
    // One creation pass, so every part exists before the brain and the health look for them.
    world.begin_build();
    Core core = equip_core(world, slot, loadout);
    std::map<std::string, Object*> parts;
    for (const PartSpec& p : kParts) {
        Object& part = make_part(world, slot, p, &loadout.look, false);
        auto& zone = part.add<LocationDamage>();
        zone.AIComponent = core.brain;
        zone.damageMultiplier = p.multiplier;
        if (p.head) zone.headShot = "head_shot";
        parts[p.name] = &part;
    }
    for (const PartSpec& p : kParts)
        if (std::string(p.name) != "Chest") join_to_chest(*parts["Chest"], *parts[p.name], p);
    core.health->Blood = &parts["Chest"]->add<BloodSpray>();
    world.end_build();
    return *core.health;
}

bool revive_campaign_soldier(World& world, Object& slot, const glm::vec3& feet, const glm::quat& rotation) {
    auto* health = slot.get<CharacterDamage>();
    auto* brain = slot.get<fw::SoldierBrain>();
    if (!health || !brain || !health->deadReplacement.empty()) return false;
    fw::release_arrows(slot);
    brain->Reset();
    slot.set_position(feet);
    slot.set_rotation(rotation);
    PhysicsWorld* physics = PhysicsWorld::of(world);
    CapsuleCollider* capsule = nullptr;
    if (brain->playerTransform)
        if (auto* player = brain->playerTransform->get_in_parent<fw::PlayerController>(); player && player->movement)
            capsule = player->movement->capsule.get();
    for (const PartSpec& p : kParts) {
        Object* part = slot.find_child(p.name);
        if (!part) continue;
        part->set_local_position(p.center);
        part->set_local_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* body = part->get<RigidBody>()) {
            body->set_kinematic(true);
            body->set_velocity(glm::vec3(0.0f));
            body->set_angular_velocity(glm::vec3(0.0f));
        }
        if (auto* zone = part->get<LocationDamage>()) zone->begin_life();
    }
    // The dead body let the player walk through it; the living one blocks him again.
    if (physics && capsule)
        slot.each_in_children<Collider>([&](Collider& c) { physics->ignore_collision(c, *capsule, false); }, true);
    health->Revive();
    if (auto* gun = slot.get<NPCAttack>()) {
        gun->Reset();
        gun->set_enabled(true);
    }
    brain->set_enabled(true);
    return true;
}

CharacterDamage& equip_single_body_soldier(World& world, Object& slot, const SoldierLoadout& loadout) {
    if (auto* existing = slot.get<CharacterDamage>()) return *existing;
    register_soldier_templates();
    world.begin_build();
    Core core = equip_core(world, slot, loadout);
    if (auto* drawn = slot.get<MeshRenderer>()) drawn->visible = true;
    else slot.add<MeshRenderer>().set(MeshKind::Soldier, loadout.look.uniform).accent = loadout.look.accent;
    slot.add<CapsuleCollider>(0.35f, 1.8f).set_center({0.0f, 0.9f, 0.0f});
    slot.add<RigidBody>(70.0f).set_kinematic(true);
    core.health->deadReplacement = kSoldierCorpseTemplate;
    core.health->Blood = &slot.add<BloodSpray>();
    world.end_build();
    return *core.health;
}

Object& build_head_shot_panel(World& world, Object& parent) {
    Object& panel = world.create("HeadShotPanel", &parent);
    panel.set_tag(tags::HeadShotPanel);
    panel.add<RectLayout>().place(Anchor::Center, 0, -150, 360, 64);
    Image& card = panel.add<Image>();
    card.color = palette::CardTranslucent;
    card.corner_radius = 12.0f;
    card.raycast_target = false;
    Label& label = add_caption(panel, "HeadShotText", "HEAD SHOT!");
    label.font_size = 40.0f;
    label.color = palette::Amber;
    // Its timer comes with it, so the first head shot in play builds nothing.
    TimedPanel::On(panel);
    panel.set_active(false);
    return panel;
}

}  // namespace sp::game
