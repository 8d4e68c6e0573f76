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
#include "framework/soldier_pose.h"
#include "names/layers.h"
#include "names/tags.h"
#include "names/palette.h"

namespace sp::game {

namespace {
// The pose moves the body by its limbs and the joints hung inside them, found by name.
void rig_limbs(fw::SoldierRig& rig, std::map<std::string, Object*>& limbs) {
    rig.chest = limbs["Chest"];
    rig.head = limbs["Head"];
    rig.armL = limbs["ArmL"];
    rig.armR = limbs["ArmR"];
    rig.legL = limbs["LegL"];
    rig.legR = limbs["LegR"];
    rig.elbowL = limbs["ArmL"]->find_child("ElbowL");
    rig.elbowR = limbs["ArmR"]->find_child("ElbowR");
    rig.kneeL = limbs["LegL"]->find_child("KneeL");
    rig.kneeR = limbs["LegR"]->find_child("KneeR");
}

enum class Shape { Box, Sphere };

struct PartSpec {
    const char* name;
    Shape shape;
    glm::vec3 center;  // above the feet
    glm::vec3 size;
    float mass;
    float multiplier;
    bool head;
};

// Box chest and limbs, sphere head: the hit zones; their pieces give the shape.
const PartSpec kParts[] = {
    {"Chest", Shape::Box, {0.0f, 1.17f, 0.0f}, {0.44f, 0.33f, 0.26f}, 20.0f, kChestMultiplier, false},
    {"Head", Shape::Sphere, {0.0f, 1.62f, 0.0f}, {0.28f, 0.28f, 0.28f}, 5.0f, kHeadMultiplier, true},
    {"ArmL", Shape::Box, {-0.31f, 1.17f, 0.0f}, {0.12f, 0.6f, 0.12f}, 4.0f, kArmMultiplier, false},
    {"ArmR", Shape::Box, {0.31f, 1.17f, 0.0f}, {0.12f, 0.6f, 0.12f}, 4.0f, kArmMultiplier, false},
    {"LegL", Shape::Box, {-0.12f, 0.42f, 0.0f}, {0.16f, 0.84f, 0.16f}, 8.0f, kLegMultiplier, false},
    {"LegR", Shape::Box, {0.12f, 0.42f, 0.0f}, {0.16f, 0.84f, 0.16f}, 8.0f, kLegMultiplier, false},
};

struct WeaponProfile {
    float damage;
    float fireRate;
    int burstShots;
    int randomShots;
    float inaccuracy;
    const char* sound;
};

// Built at the first call and kept for the whole run, so an iterator or reference taken from it
// stays valid.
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

// Shapes that only dress a part (no collider): they move with it, ragdoll included.
Object& dress(World& world, Object& part, const char* name, MeshKind mesh, glm::vec3 at, glm::vec3 scale, Color color) {
    Object& o = world.create(name, &part);
    set_layer(o, Layer::Soldiers);
    o.set_local_position(at);
    o.set_local_scale(scale);
    o.add<MeshRenderer>().set(mesh, color);
    return o;
}

// A bend inside a limb (elbow, knee): unscaled, so what hangs from it keeps its shape as it turns.
Object& bend(World& world, Object& part, const char* name) {
    Object& o = world.create(name, &part);
    set_layer(o, Layer::Soldiers);
    return o;
}

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

constexpr float kCorpseSleepLinear = 1.6f;
constexpr float kCorpseSleepAngular = 2.5f;
constexpr float kLimbLeastInertiaShare = 1.0f;

// What a part is drawn with, in the part's own space (origin at the part's centre, which for
// limbs is the elbow or knee): its own piece, and the piece hanging from its bend. A corpse
// (`look` empty) wears them darkened.
struct PartLook {
    MeshKind piece;
    Color color, accent;
};
PartLook part_look(const PartSpec& p, const SoldierLook* look) {
    const Color dead = palette::DeadUniform;
    const Color uniform = look ? look->uniform : dead, trousers = look ? look->trousers : dead;
    const Color accent = look ? look->accent : dead;
    const std::string name = p.name;
    if (name == "Chest") return {MeshKind::SoldierTorso, uniform, trousers};
    if (p.head) return {MeshKind::SoldierHead, look ? palette::Skin : shade(dead, 1.15f), accent};
    if (name == "ArmL" || name == "ArmR") return {MeshKind::SoldierUpperArm, uniform, accent};
    return {MeshKind::SoldierThigh, trousers, accent};
}

void dress_part(World& world, Object& o, const PartSpec& p, const SoldierLook* look) {
    const Color dead = palette::DeadUniform;
    const Color uniform = look ? look->uniform : dead, trousers = look ? look->trousers : dead;
    const Color accent = look ? look->accent : dead;
    const std::string name = p.name;
    auto hang = [&](const char* bend_name, MeshKind piece, Color color) {
        Object& b = bend(world, o, bend_name);
        b.add<MeshRenderer>().set(piece, color).accent = accent;
    };
    if (p.head) dress(world, o, "Helmet", MeshKind::SoldierHelmet, {0, 0, 0}, glm::vec3(1.0f), trousers).get<MeshRenderer>()->accent = accent;
    else if (name == "ArmL") hang("ElbowL", MeshKind::SoldierForearm, uniform);
    else if (name == "ArmR") hang("ElbowR", MeshKind::SoldierForearm, uniform);
    else if (name == "LegL") hang("KneeL", MeshKind::SoldierShin, trousers);
    else if (name == "LegR") hang("KneeR", MeshKind::SoldierShin, trousers);
}

// `look` empty: a corpse, every part darkened. The part is unscaled (its collider carries the
// size), so the pieces hanging from it keep their shape however the pose turns them.
Object& make_part(World& world, Object& parent, const PartSpec& p, const SoldierLook* look, bool dynamic) {
    Object& o = world.create(p.name, &parent);
    set_layer(o, Layer::Soldiers);
    o.set_local_position(p.center);
    PartLook drawn = part_look(p, look);
    o.add<MeshRenderer>().set(drawn.piece, drawn.color).accent = drawn.accent;
    dress_part(world, o, p, look);
    if (p.shape == Shape::Sphere) o.add<SphereCollider>(p.size.x * 0.5f);
    else o.add<BoxCollider>(p.size);
    auto& body = o.add<RigidBody>(p.mass);
    body.set_kinematic(!dynamic);
    // A settled corpse's limbs keep trembling against their joints (up to about 1.2 rad/s);
    // above that it sleeps instead of being simulated for as long as it lies there.
    body.set_sleep_speeds(kCorpseSleepLinear, kCorpseSleepAngular);
    // Some limbs tremble faster than that for as long as they lie: they rest once they stay put.
    body.set_rest_when_still(true);
    // A thin arm resists a tumble 13 times as much as a spin about its length: left so, a fallen
    // arm whipped back and forth against its twist limit at up to 150 rad/s for as long as it
    // lay (a floor of a third or a half did not settle it). Every axis takes the largest moment.
    body.set_least_inertia_share(kLimbLeastInertiaShare);
    return o;
}

MeshKind soldier_gun(const std::string& weapon) {
    if (weapon == "MP5") return MeshKind::Smg;
    if (weapon == "LMG") return MeshKind::Lmg;
    if (weapon == "Sniper") return MeshKind::Sniper;
    // AK-47, M16 and names not known here share this model.
    return MeshKind::Rifle;
}

// Joins every limb to the chest where the pose turns it (shoulder, hip, neck), twisting about the
// bone, so the ragdoll takes over from any pose without a jolt and lets a raised arm stay raised.
void join_to_chest(Object& chest, Object& part, const PartSpec& p) {
    auto* chest_body = chest.get<RigidBody>();
    auto& joint = part.add<Joint>(chest_body);
    const std::string name = p.name;
    glm::vec3 pivot{0.0f, p.size.y * 0.5f, 0.0f};                 // the top end of an arm or leg
    if (p.head) pivot = {0.0f, -fw::SoldierPose::kNeckBelowHead, 0.0f};  // the neck
    joint.set_anchor(pivot);
    joint.set_axis({0.0f, 1.0f, 0.0f});
    // Arms get the widest cone, but under a right angle: at 95 degrees a fallen arm spun about its
    // length for seconds on end as the cone's limit overshot (the poses never swing an arm more
    // than about 56 degrees, so 80 still takes over from any of them without a jolt).
    float swing = p.head ? 35.0f : (name == "ArmL" || name == "ArmR") ? 80.0f : 70.0f;
    joint.set_limits(swing, 25.0f);
}

// A thin bar above the head: the foreground's x scale follows the hit points.
Object& health_bar(World& world, Object& soldier, const char* name, Color color, float z) {
    Object& bar = world.create(name, &soldier);
    bar.set_local_position({0.0f, 2.05f, z});
    Object& shape = world.create(std::string(name) + "Shape", &bar);
    // The size sits on a child, leaving the bar's own scale free: at x scale 0.5 the bar shows 0.4
    // wide.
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
    // Joined in a second pass, when the chest and the limbs all exist.
    for (const PartSpec& p : kParts)
        if (std::string(p.name) != "Chest") join_to_chest(*parts["Chest"], *parts[p.name], p);
    root.add<fw::BodyRemover>();
}

}  // namespace

void register_soldier_templates() {
    // The static is set once, so later calls register nothing, and equip_single_body_soldier can
    // call this without asking whether install_combat ran.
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
    fw::SoldierPose* pose;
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
    // A tongue of flame along the barrel as long as the gun's flash; the glow drawn with it takes
    // that length for its size. Bright and see-through, so it reads as light, not as a ball.
    flash.set_local_scale(muzzle.flash_size * glm::vec3(0.45f, 0.45f, 1.0f));
    Color flame = palette::MuzzleFlash;
    flame.a = 0.85f;
    auto& flash_look = flash.add<MeshRenderer>().set(MeshKind::Sphere, flame);
    flash_look.visible = false;
    gun.muzzleFlash = &flash_look;

    health.healthofEnemyBarBG = &health_bar(world, slot, "healthofEnemyBarBG", palette::Card, 0.01f);
    health.healthofEnemyBar = &health_bar(world, slot, "healthofEnemyBar", palette::Red, 0.0f);

    auto& pose = slot.add<fw::SoldierPose>();
    pose.animator = brain.animator;
    pose.walkSpeed = brain.walkSpeed;
    pose.runSpeed = brain.runSpeed;
    pose.flashLook = &flash_look;
    pose.rig.gun = &rifle;
    pose.rig.flash = &flash;
    pose.rig.muzzle = muzzle.point;
    return {&brain, &health, &gun, &pose};
}
}  // namespace

void apply_soldier_weapon(NPCAttack& gun, const std::string& weapon) {
    auto it = weapon_profiles().find(weapon);
    // An unknown weapon leaves the gun's own values, such as damage 10 and fireRate 0.097 on a new
    // NPCAttack. Ammo and clip size are not part of a profile.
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
    rig_limbs(core.pose->rig, parts);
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
    if (auto* pose = slot.get<fw::SoldierPose>()) pose->restart();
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
    // equip_core hid the slot's mesh in favour of parts; with no parts here, it must show again.
    if (auto* drawn = slot.get<MeshRenderer>()) drawn->visible = true;
    else slot.add<MeshRenderer>().set(MeshKind::Soldier, loadout.look.uniform).accent = loadout.look.accent;
    // Centred at half its 1.8 height, so the capsule's lower end is at the feet.
    slot.add<CapsuleCollider>(0.35f, 1.8f).set_center({0.0f, 0.9f, 0.0f});
    slot.add<RigidBody>(70.0f).set_kinematic(true);
    // This also makes revive_campaign_soldier refuse the soldier.
    core.health->deadReplacement = kSoldierCorpseTemplate;
    core.health->Blood = &slot.add<BloodSpray>();
    world.end_build();
    return *core.health;
}

void dress_soldier_figure(World& world, Object& root, const SoldierLook& look, const std::string& weapon) {
    if (root.get<fw::SoldierPose>()) return;
    auto* brain = root.get<fw::SoldierBrain>();
    world.begin_build();
    if (auto* drawn = root.get<MeshRenderer>()) drawn->visible = false;  // the pieces draw the body
    auto& pose = root.add<fw::SoldierPose>();
    if (brain) {
        pose.animator = brain->animator;
        pose.walkSpeed = brain->walkSpeed;
        pose.runSpeed = brain->runSpeed;
    }
    std::map<std::string, Object*> bones;
    for (const PartSpec& p : kParts) {
        Object& bone = world.create(std::string("Figure") + p.name, &root);
        set_layer(bone, Layer::Soldiers);
        bone.set_local_position(p.center);
        PartLook drawn = part_look(p, &look);
        bone.add<MeshRenderer>().set(drawn.piece, drawn.color).accent = drawn.accent;
        dress_part(world, bone, p, &look);
        bones[p.name] = &bone;
    }
    MeshKind model = soldier_gun(weapon);
    Object& gun = world.create("FigureGun", &root);
    gun.add<MeshRenderer>().set(model, palette::GunMetal).accent = look.accent;
    fw::SoldierRig& rig = pose.rig;
    rig_limbs(rig, bones);
    rig.gun = &gun;
    rig.muzzle = gun_muzzle(model).point;
    world.end_build();
}

Object& build_head_shot_panel(World& world, Object& parent) {
    Object& panel = world.create("HeadShotPanel", &parent);
    // LocationDamage::begin_life finds the panel by this tag, even while it is hidden.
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
