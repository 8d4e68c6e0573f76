/*
 * Registers a scene and the two soldier templates it depends on, and builds that scene entirely in
 * code. The builder lays down the ground, soldier registry and waypoints first, then the props,
 * the player and a spawner for each side. Spawners hold a template's name rather than a soldier,
 * so the strings given to them must match those registered. Each soldier made from a template
 * finds the waypoints by name and takes its starting one from a counter shared by both sides.
 */
#include "content/test_arena.h"

#include <string>

#include "engine/core/world.h"
#include "engine/graphics/generated_sprites.h"
#include "engine/graphics/lighting.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/install.h"
#include "engine/physics/collider.h"
#include "engine/physics/install.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/sprites.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/widgets.h"
#include "framework/body_remover.h"
#include "framework/damage_zone.h"
#include "framework/player_builder.h"
#include "framework/player_controller.h"
#include "framework/player_movement.h"
#include "framework/props.h"
#include "framework/soldier_brain.h"
#include "framework/soldier_registry.h"
#include "squad/soldier_builder.h"
#include "squad/squad_captain.h"
#include "names/scenes.h"
#include "names/palette.h"
#include "engine/core/statics.h"

namespace sp::content {

namespace {

// Used for the first placement and again by the restart hook, so the player returns to where they
// began.
const glm::vec3 kPlayerSpawn{0.0f, 0.9f, -22.0f};

// The size goes into the object's scale, so the collider keeps unit dimensions and is not given
// the size again. The position is the centre: a wall 2 high is placed at y = 1 to stand on the
// ground at y = 0.
Object& solid(World& w, const std::string& name, const glm::vec3& at, const glm::vec3& size, MeshKind mesh, Color c) {
    Object& o = w.create(name);
    o.set_position(at);
    o.set_local_scale(size);
    o.add<MeshRenderer>().set(mesh, c);
    if (mesh == MeshKind::Cylinder) o.add<CapsuleCollider>(0.5f, 1.0f);
    else o.add<BoxCollider>();
    return o;
}

// Soldiers walk the middle of the arena when they have nobody to fight.
void patrol_the_middle(World& w, fw::SoldierBrain& b, int first) {
    // The index wraps, so each soldier gets the same loop from a different start: first = 5 gives
    // waypoints 1, 2, 3, 0. A waypoint that is not found is left out of the route.
    for (int i = 0; i < 4; ++i)
        if (Object* p = w.find_any("Waypoint" + std::to_string((first + i) % 4))) b.patrolPoints.emplace_back(p);
}

// Soldiers built so far: each starts its patrol one waypoint on from the last.
struct ArenaSoldiers {
    static int made;
};
int ArenaSoldiers::made = 0;
SP_STATIC(ArenaSoldiers, made);

Object& arena_soldier(World& w, Object* parent, bool enemy) {
    squad::SoldierSetup s;
    s.name = enemy ? "ArenaEnemy(Clone)" : "ArenaMate(Clone)";
    s.enemy = enemy;
    s.id = enemy ? 1 : 0;
    Object& o = squad::build_soldier(w, s, parent);
    auto& remover = o.add<fw::BodyRemover>();
    remover.bodyStayTime = 4.0f;
    // Added switched off, with its 4 s stay already set for when it is enabled.
    remover.set_enabled(false);
    // Relies on build_soldier having put a SoldierBrain on the object. The counter rises for mates
    // and enemies alike, so soldiers built in succession head for different waypoints.
    patrol_the_middle(w, *o.get<fw::SoldierBrain>(), ArenaSoldiers::made++);
    return o;
}

// The template name must be one that register_test_arena adds. The points become children of the
// spawner's object and are named after it.
void spawner(World& w, const char* name, const char* templ, int count, std::initializer_list<glm::vec3> points) {
    Object& o = w.create(name);
    auto& s = o.add<fw::SoldierSpawner>();
    s.soldierTemplate = templ;
    s.maxAlive = count;
    s.spawnInterval = 5.0f;
    int i = 0;
    for (const glm::vec3& p : points) {
        Object& point = w.create(std::string(name) + "Point" + std::to_string(i++), &o);
        point.set_position(p);
        // Turns each point towards the middle of the arena: z = 16 gets a yaw of 180 degrees, z =
        // -20 gets 0.
        point.set_euler({0.0f, p.z > 0 ? 180.0f : 0.0f, 0.0f});
        s.spawnPoints.emplace_back(&point);
    }
}

void props(World& w) {
    const Color crate = palette::Crate, concrete = palette::Concrete;
    // Cover between the two ends.
    solid(w, "Wall0", {-8, 1.0f, 0}, {8, 2, 1}, MeshKind::Box, concrete);
    solid(w, "Wall1", {9, 1.0f, 4}, {6, 2, 1}, MeshKind::Box, concrete);
    solid(w, "Crate0", {3, 0.75f, -9}, {1.5f, 1.5f, 1.5f}, MeshKind::Box, crate);
    solid(w, "Crate1", {-4, 0.75f, 10}, {1.5f, 1.5f, 1.5f}, MeshKind::Box, crate);
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x = -2, -0.8 and 0.4; with barrels 0.8 wide that leaves gaps of 0.4
        // between them.
        Object& b = solid(w, "Barrel" + std::to_string(i), {-2.0f + 1.2f * i, 0.6f, 2.5f}, {0.8f, 1.2f, 0.8f},
                          MeshKind::Cylinder, palette::Barrel);
        b.add<fw::ExplosiveProp>();
    }
    Object& breakable = solid(w, "BreakableCrate", {6, 0.5f, -3}, {1, 1, 1}, MeshKind::Box, crate);
    breakable.add<fw::BreakableProp>();

    Object& mine = w.create("Mine");
    mine.set_position({-12, 0.05f, 8});
    mine.set_local_scale({0.5f, 0.1f, 0.5f});
    mine.add<MeshRenderer>().set(MeshKind::Cylinder, palette::Mine);
    // The collider is scaled with the object, so 2 x 4 x 2 on a scale of 0.5 x 0.1 x 0.5 gives a
    // trigger 1 wide, 0.4 high and 1 deep, larger than the visible disc.
    mine.add<BoxCollider>(glm::vec3(2.0f, 4.0f, 2.0f)).set_trigger(true);
    mine.add<fw::Mine>();

    solid(w, "Tree", {12, 2.0f, -12}, {0.4f, 4.0f, 0.4f}, MeshKind::Cylinder, palette::Bark);
    Object& fruit = w.create("Coconut");
    fruit.set_position({12.4f, 3.6f, -12});
    fruit.set_local_scale(glm::vec3(0.3f));
    fruit.add<MeshRenderer>().set(MeshKind::Sphere, palette::Coconut);
    fruit.add<SphereCollider>(0.5f);
    // Kinematic, so gravity does not pull the fruit down while it hangs by the trunk.
    fruit.add<RigidBody>(0.8f).set_kinematic(true);
    fruit.add<fw::FallingFruit>();

    Object& fire = w.create("Fire");
    fire.set_position({14, 0.5f, 14});
    fire.set_local_scale({3, 1, 3});
    fire.add<MeshRenderer>().set(MeshKind::Box, palette::with_alpha(palette::Fire, 0.35f));
    // A trigger, so characters can walk into the flames instead of being stopped at their edge.
    fire.add<BoxCollider>().set_trigger(true);
    fire.add<fw::DamageZone>();
}

void player(World& w) {
    fw::PlayerSetup setup;
    setup.position = kPlayerSpawn;
    fw::PlayerController& p = fw::build_player(w, setup);
    p.regenerateHealth = true;
    p.npcRegistry = fw::SoldierRegistry::of(w);
    // The arena has no mission to end: a dead player comes back at the spawn after 3 s.
    p.hooks.death.set([](fw::PlayerController& c) {
        // Another death call while a restart is pending must not queue a second one.
        if (!c.is_scheduled(SP_OP_NAME(fw::PlayerController, RestartPlayer))) c.schedule(SP_OP_NAME(fw::PlayerController, RestartPlayer), 3.0f);
        return false;
    });
    p.hooks.restart.set([](fw::PlayerController& c) {
        // The identity rotation (w comes first in glm's constructor) faces the player along +z,
        // towards the enemy spawn points.
        if (c.movement) c.movement->Teleport(kPlayerSpawn, glm::quat(1, 0, 0, 0));
    });
    // The on-screen controls draw generated pictures; a bare host may not have made them yet.
    if (!Sprites::instance().has("JoystickBase")) register_generated_sprites();
    Object& canvas = w.create("ControlsCanvas");
    canvas.add<Canvas>().order = 10;
    canvas.add<RectLayout>().stretch();
    Object& controls = w.create("TouchControls", &canvas);
    controls.add<RectLayout>().stretch();
    controls.add<TouchControls>().build_widgets();
}

}  // namespace

void build_test_arena(World& w) {
    // The scene needs physics and navigation; hosts install them, a bare world gets them here.
    install_physics(w);
    install_navigation(w);
    // Added only if the host has not done so, so the controls are not served by two systems.
    if (!w.system<TouchControlsSystem>()) w.add_system(std::make_unique<TouchControlsSystem>());

    Object& sun = w.create("Sun");
    sun.set_euler({50.0f, 30.0f, 0.0f});
    sun.add<DirectionalLight>();
    Object& ground = w.create("Ground");
    // Half its thickness below zero, which puts the walking surface at y = 0, the height the props
    // and waypoints assume.
    ground.set_position({0, -0.5f, 0});
    ground.set_local_scale({70, 1, 70});
    ground.add<MeshRenderer>().set(MeshKind::Box, palette::Grass);
    ground.add<BoxCollider>();
    ground.add<NavSurface>();
    // Comes before player(), which looks up the registry while setting up the controller.
    w.create("NPC Manager").add<fw::SoldierRegistry>();
    // Listed in order around a rectangle, so a patrol follows its sides, 20 and 14 long, rather
    // than cutting across the diagonal.
    const glm::vec3 waypoints[] = {{-10, 0, -6}, {10, 0, -6}, {10, 0, 8}, {-10, 0, 8}};
    for (int i = 0; i < 4; ++i) w.create("Waypoint" + std::to_string(i)).set_position(waypoints[i]);

    props(w);
    player(w);
    // Enemies appear at the far end from the player; the mates' points at z = -20 lie just in
    // front of the player's own spawn at z = -22.
    spawner(w, "EnemySpawner", "ArenaEnemy", 3, {{-6, 0, 16}, {0, 0, 18}, {6, 0, 16}});
    spawner(w, "MateSpawner", "ArenaMate", 2, {{-3, 0, -20}, {3, 0, -20}});
}

void register_test_arena() {
    TemplateRegistry::instance().add("ArenaEnemy", [](World& w, Object* parent) -> Object& {
        return arena_soldier(w, parent, true);
    });
    TemplateRegistry::instance().add("ArenaMate", [](World& w, Object* parent) -> Object& {
        return arena_soldier(w, parent, false);
    });
    SceneRegistry::instance().add(scenes::TestArena.index, scenes::TestArena.name, build_test_arena);
}

}  // namespace sp::content
