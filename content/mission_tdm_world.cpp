// The two team deathmatch environments: a walled compound and a street of buildings, each with
// its spawn points for both sides and the player's, and the root of its soldiers.

#include <string>

#include "combat/tdm/RespawnTDMChar.h"
#include "combat/tdm/TeamRoster.h"
#include "combat/tdm/tdm_soldiers.h"
#include "content/level_data.h"
#include "content/mission_tdm_parts.h"
#include "engine/core/world.h"
#include "names/palette.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/nav/nav_surface.h"
#include "mission/GameController.h"

namespace sp::content {

using namespace sp::game;

namespace {
const Color kSand = palette::Sand;
const Color kConcrete = palette::Concrete;
const Color kWall = palette::Wall;
const Color kBuilding = palette::Building;
const Color kRoof = palette::Roof;
const Color kCar = palette::CarBody;
constexpr float kPlayerCentreHeight = 0.9f;
constexpr float kWallHeight = 3.0f;

struct Layout {
    float width, length;          // ground, along x and z
    std::vector<Box> buildings;   // with roofs
    std::vector<Box> walls;
    std::vector<Box> cover;
    std::vector<Box> cars;
    float spawnZ;                 // the player's side spawns at -spawnZ, facing +z
};

Box box(float x, float z, float w, float h, float d) { return {{x, 0.0f, z}, {w, h, d}}; }

// A walled square in the middle with a gate on each side, two buildings and scattered cover.
Layout compound() {
    Layout l{120.0f, 120.0f, {}, {}, {}, {}, 50.0f};
    l.buildings = {box(-36, 8, 12, 7, 9), box(36, -8, 12, 7, 9), box(-38, -30, 8, 5, 8), box(38, 30, 8, 5, 8)};
    for (float s : {-1.0f, 1.0f}) {
        l.walls.push_back(box(-10.5f, 15 * s, 9, kWallHeight, 1));
        l.walls.push_back(box(10.5f, 15 * s, 9, kWallHeight, 1));
        l.walls.push_back(box(15 * s, -10.5f, 1, kWallHeight, 9));
        l.walls.push_back(box(15 * s, 10.5f, 1, kWallHeight, 9));
    }
    l.cover = {box(0, 0, 3, 1.2f, 1), box(-20, 28, 4, 1.2f, 1), box(20, 28, 4, 1.2f, 1), box(-20, -28, 4, 1.2f, 1),
               box(20, -28, 4, 1.2f, 1), box(-45, 0, 1, 1.2f, 5), box(45, 0, 1, 1.2f, 5), box(0, 38, 6, 1.2f, 1),
               box(0, -38, 6, 1.2f, 1)};
    return l;
}

// A long street between two rows of buildings with alleys between them, cars for cover.
Layout street() {
    Layout l{70.0f, 150.0f, {}, {}, {}, {}, 64.0f};
    for (int k = -2; k <= 2; ++k) {
        float z = k * 24.0f;
        float h = 6.0f + static_cast<float>((k + 2) % 3) * 2.0f;
        l.buildings.push_back(box(-24, z, 16, h, 16));
        l.buildings.push_back(box(24, z + 6, 16, 14 - h, 14));
    }
    for (int k = -3; k <= 3; ++k) l.cars.push_back(box(k % 2 == 0 ? -6.0f : 6.0f, k * 17.0f, 2.2f, 1.5f, 4.6f));
    l.cover = {box(0, 30, 3, 1.2f, 1), box(0, -30, 3, 1.2f, 1), box(-10, 52, 4, 1.2f, 1), box(10, -52, 4, 1.2f, 1)};
    return l;
}

void build_scenery(World& w, Object& env, const Layout& l) {
    Object& ground = block(w, "Ground", env, {0, -0.2f, 0}, {l.width, 0.2f, l.length}, kSand);
    ground.add<NavSurface>();
    float hx = l.width / 2, hz = l.length / 2;
    block(w, "WallNorth", env, {0, 0, hz}, {l.width, kWallHeight, 1}, kWall);
    block(w, "WallSouth", env, {0, 0, -hz}, {l.width, kWallHeight, 1}, kWall);
    block(w, "WallEast", env, {hx, 0, 0}, {1, kWallHeight, l.length}, kWall);
    block(w, "WallWest", env, {-hx, 0, 0}, {1, kWallHeight, l.length}, kWall);
    for (std::size_t i = 0; i < l.buildings.size(); ++i) {
        Object& house = block(w, "Building" + std::to_string(i), env, l.buildings[i].center, l.buildings[i].size, kBuilding);
        Object& roof = w.create("Roof" + std::to_string(i), &house);
        roof.set_local_position({0, 0.55f, 0});
        roof.set_local_scale({1.06f, 0.1f, 1.06f});
        roof.add<MeshRenderer>().set(MeshKind::Box, kRoof);
    }
    auto blocks = [&](const char* name, const std::vector<Box>& list, Color c) {
        for (std::size_t i = 0; i < list.size(); ++i) block(w, name + std::to_string(i), env, list[i].center, list[i].size, c);
    };
    blocks("Wall", l.walls, kWall);
    blocks("Cover", l.cover, kConcrete);
    blocks("Car", l.cars, kCar);
}

// Four spawn points in a row across the side's end of the environment, facing the other end.
Object& spawn_points(World& w, const std::string& name, Object& parent, float z, float yaw, std::vector<Ref<Object>>& out) {
    Object& group = w.create(name, &parent);
    for (int i = 0; i < 4; ++i) {
        Object& p = w.create(name + std::to_string(i), &group);
        p.set_position({-9.0f + 6.0f * static_cast<float>(i), 0.0f, z});
        p.set_euler({0.0f, yaw, 0.0f});
        out.emplace_back(&p);
    }
    return group;
}

void build_environment(World& w, GameController& gc, int index, const Layout& l) {
    std::string n = std::to_string(index);
    Object& env = w.create("envs" + n);
    build_scenery(w, env, l);
    env.set_active(false);
    gc.envs.emplace_back(&env);

    // Children in this order: the two sides' spawn points, then the soldiers (`agents`).
    Object& root = w.create("AI_Agents" + n);
    std::vector<Ref<Object>> mates, enemies;
    spawn_points(w, "companionSpawnPoints", root, -l.spawnZ, 0.0f, mates);
    spawn_points(w, "enemySpawnPoints", root, l.spawnZ, 180.0f, enemies);
    Object& agents = w.create("agents", &root);
    auto& respawner = agents.add<RespawnTDMChar>();
    respawner.companionSpawnPoints = mates;
    respawner.enemySpawnPoints = enemies;
    respawner.companionToSpawn = kSquadMateTemplate;
    for (int id = 0; id < kEnemyKinds; ++id) respawner.enemyToSpawn.push_back(squad_enemy_template(id));
    auto& roster = agents.add<TeamRoster>();
    roster.companionSpawnPoints = mates;
    roster.enemySpawnPoints = enemies;
    agents.set_active(false);  // shown 3 s after the player spawns
    root.set_active(false);
    gc.AI_Agents.emplace_back(&root);

    Object& start = w.create("playerPos" + n);
    start.set_position({0.0f, kPlayerCentreHeight, -l.spawnZ - 4.0f});
    gc.playerPos.emplace_back(&start);
}
}  // namespace

void build_team_environments(World& world, GameController& gc) {
    register_tdm_templates();
    build_environment(world, gc, 0, compound());
    build_environment(world, gc, 1, street());
}

}  // namespace sp::content
