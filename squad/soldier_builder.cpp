/*
 * Assembles one soldier as a small object tree inside a single build: the root holds the body,
 * agent, brain, gun and health, and two children carry the colliders and hit boxes. Parts are
 * wired together as they are made. Both boxes point to the one health, so damage to either ends up
 * there, and health and brain point to each other.
 */
#include "squad/soldier_builder.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/animator.h"
#include "framework/soldier_brain.h"
#include "squad/hit_box.h"
#include "squad/squad_gun.h"
#include "squad/squad_health.h"
#include "names/layers.h"
#include "names/tags.h"
#include "names/palette.h"

namespace sp::squad {

Object& build_soldier(World& world, const SoldierSetup& s, Object* parent) {
    // SquadHealth copies its health into startingHealth in on_create. The open build puts that off
    // until end_build, when s.health is already set; run earlier, it would record the default 100.
    world.begin_build();
    Object& root = world.create(s.name, parent);
    set_layer(root, Layer::Soldiers);
    root.set_tag(s.enemy ? tags::Enemy : tags::Player);
    root.set_position(s.position);
    root.set_euler({0.0f, s.yaw, 0.0f});
    root.add<MeshRenderer>().set(MeshKind::Soldier, s.enemy ? palette::Khaki : palette::SquadBlue);
    auto& body = root.add<RigidBody>(70.0f);
    body.set_kinematic(true);
    body.set_freeze_rotation(true);
    root.add<NavAgent>(3.5f);
    auto& brain = root.add<fw::SoldierBrain>();
    brain.factionNum = s.enemy ? 2 : fw::kPlayerFaction;
    Object* animated = &root;
    if (!s.animatorTag.empty()) {
        animated = &world.create("Animator", &root);
        animated->set_tag(s.animatorTag);
    }
    auto& anim = animated->add<fw::Animator>();
    brain.animator = &anim;
    auto& gun = root.add<SquadGun>();
    root.add<AudioSource>().spatial_blend = 1.0f;
    auto& health = root.add<SquadHealth>();
    health.isEnemy = s.enemy;
    health.health = s.health;
    health.id = s.id;
    health.rigidBodies.emplace_back(&body);
    health.gunAiming = &brain;
    health.gun = &gun;
    health.animator = &anim;
    brain.health = &health;

    Object& torso = world.create("Body", &root);
    set_layer(torso, Layer::Soldiers);
    torso.set_local_position({0.0f, 0.8f, 0.0f});
    torso.add<CapsuleCollider>(0.3f, 1.4f);
    auto& torsoBox = torso.add<HitBox>();
    torsoBox.healthRef = &health;

    Object& head = world.create("Head", &root);
    set_layer(head, Layer::Soldiers);
    // Centre 1.65 and radius 0.16 put the head's sphere from 1.49 to 1.81 above the feet.
    head.set_local_position({0.0f, 1.65f, 0.0f});
    head.add<SphereCollider>(0.16f);
    auto& headBox = head.add<HitBox>();
    // player_shot_hook finds the chest by its multiplier of exactly 1, so a headMultiplier of 1
    // would make the head match too.
    headBox.damageMultiplier = s.headMultiplier;
    headBox.healthRef = &health;
    world.end_build();
    return root;
}

}  // namespace sp::squad
