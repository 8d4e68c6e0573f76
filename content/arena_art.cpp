/*
 * Generates the arena's dressing from its dimensions alone, with no random numbers, so the same
 * layout gives the same scene. Everything visible except the ground shadows goes through piece,
 * and solid adds a collider to it, so facade parts and hills stop nothing while crates and the
 * edge wall do. A building block must have its final scale before dress_building runs, because the
 * facade is worked out from that scale.
 */
#include "content/arena_art.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "names/palette.h"

namespace sp::content {

namespace {
// The sun shines from the south-west (see the mission's Sun), so shadows fall north-east.
const glm::vec2 kShadowShift{0.35f, 0.45f};

Object& piece(World& world, const std::string& name, Object& parent, glm::vec3 at, glm::vec3 scale, MeshKind mesh,
              Color color) {
    Object& o = world.create(name, &parent);
    o.set_local_position(at);
    o.set_local_scale(scale);
    o.add<MeshRenderer>().set(mesh, color);
    return o;
}

Object& solid(World& world, const std::string& name, Object& parent, glm::vec3 center, glm::vec3 size, Color color) {
    // The given center is the middle of the footprint at ground level, so the box is raised by
    // half its height to stand on it.
    Object& o = piece(world, name, parent, center + glm::vec3(0, size.y / 2, 0), size, MeshKind::Box, color);
    o.add<BoxCollider>();
    return o;
}
}  // namespace

void dress_building(World& world, Object& b) {
    // Children inherit the block's scale, so the faces lie at -0.5 and 0.5 in local units and a
    // length in metres has to be divided by the block's size.
    glm::vec3 size = b.local_scale();
    // One floor per 3.2 m, rounded down but at least one: a block 8 m high gets two.
    int floors = std::max(1, static_cast<int>(size.y / 3.2f));
    // Windows on all four sides, a row per floor, about every 3.5 m; a door on the south face.
    for (int side = 0; side < 4; ++side) {
        // Sides 0 and 1 are the -z and +z faces, with windows spread along x; sides 2 and 3 are -x
        // and +x, spread along z.
        bool along_x = side < 2;
        float sign = side % 2 == 0 ? -1.0f : 1.0f;
        float span = along_x ? size.x : size.z;
        int count = std::max(1, static_cast<int>(span / 3.5f));
        for (int f = 0; f < floors; ++f)
            for (int i = 0; i < count; ++i) {
                if (side == 0 && f == 0 && i == count / 2) continue;  // the door's place
                // Centres the windows in equal cells: four of them land at -0.375, -0.125, 0.125
                // and 0.375.
                float t = (i + 0.5f) / count - 0.5f;
                // Window centres sit 0.6 of the way up each floor; on a 6.4 m block the ground row
                // is at 1.92 m, which is -0.2 locally.
                float y = ((f + 0.6f) * 3.2f) / size.y - 0.5f;
                // At 0.505 with a depth of 0.02 the pane reaches slightly past the wall face at
                // 0.5, so the wall does not cover it.
                glm::vec3 at = along_x ? glm::vec3(t, y, sign * 0.505f) : glm::vec3(sign * 0.505f, y, t);
                glm::vec3 scale = along_x ? glm::vec3(1.2f / size.x, 1.3f / size.y, 0.02f) : glm::vec3(0.02f, 1.3f / size.y, 1.2f / size.z);
                piece(world, "Window", b, at, scale, MeshKind::Box, palette::Window);
            }
    }
    // The centre is 1.1 m up, half the door's 2.2 m height, so its foot meets the base of the
    // block.
    piece(world, "Door", b, {0.0f, 1.1f / size.y - 0.5f, -0.505f}, {1.4f / size.x, 2.2f / size.y, 0.02f}, MeshKind::Box, palette::Door);
    // A parapet line under the roof reads as an edge from afar.
    piece(world, "RoofTrim", b, {0.0f, 0.46f, 0.0f}, {1.02f, 0.04f, 1.02f}, MeshKind::Box, palette::RoofTrim);
}

Object& ground_shadow(World& world, Object& parent, glm::vec3 center, glm::vec2 size, float height) {
    // The shift stops growing at a height of 6 m, so a 10 m block casts no further than a 6 m one:
    // 2.1 in x and 2.7 in z.
    glm::vec2 shift = kShadowShift * std::min(height, 6.0f);
    Object& o = world.create("Shadow", &parent);
    // Moving by half the shift while the patch below grows by the whole of it leaves the near edge
    // 0.3 m outside the footprint and sends the rest away from the sun. The 0.03 lift keeps the
    // patch from flickering against the ground.
    o.set_position({center.x + shift.x * 0.5f, center.y + 0.03f, center.z + shift.y * 0.5f});
    o.set_local_scale({size.x + std::abs(shift.x) + 0.6f, 1.0f, size.y + std::abs(shift.y) + 0.6f});
    o.add<MeshRenderer>().set(MeshKind::Plane, palette::GroundShadow);
    return o;
}

void build_scenery(World& world, const ArenaSpec& arena, Object& parent) {
    float half = arena.size / 2;
    // Crates stacked against each building's east wall.
    for (std::size_t i = 0; i < arena.buildings.size(); ++i) {
        const Box& b = arena.buildings[i];
        // Crates are 1.2 m wide, so a centre 0.8 m out leaves a 0.2 m gap to the wall.
        glm::vec3 base = b.center + glm::vec3(b.size.x / 2 + 0.8f, 0, -b.size.z / 4);
        std::string name = "Crate" + std::to_string(i);
        solid(world, name + "_0", parent, base, glm::vec3(1.2f), palette::Crate);
        solid(world, name + "_1", parent, base + glm::vec3(0, 0, 1.4f), glm::vec3(1.2f), palette::Crate);
        // Rests at 1.2 m, the height of the lower crates, and midway between their centres at z 0
        // and 1.4.
        Object& top = solid(world, name + "_2", parent, base + glm::vec3(0, 1.2f, 0.7f), glm::vec3(1.1f), palette::Crate);
        top.set_euler({0, 20, 0});
        ground_shadow(world, parent, base + glm::vec3(0, 0, 0.7f), {1.4f, 2.8f}, 2.3f);
    }
    // A low wall round the edge keeps play inside and closes the view at the sand's end.
    for (int side = 0; side < 4; ++side) {
        bool along_x = side < 2;
        float sign = side % 2 == 0 ? -1.0f : 1.0f;
        glm::vec3 center = along_x ? glm::vec3(0, 0, sign * half) : glm::vec3(sign * half, 0, 0);
        glm::vec3 size = along_x ? glm::vec3(arena.size, 2.4f, 0.6f) : glm::vec3(0.6f, 2.4f, arena.size);
        solid(world, "EdgeWall" + std::to_string(side), parent, center, size, palette::Concrete);
    }
    // Hills beyond the wall, nearer sandy ones and farther hazy ones.
    for (int i = 0; i < 14; ++i) {
        float a = 2.0f * 3.14159265f * i / 14.0f + 0.3f;
        bool far = i % 2 == 1;
        // Measured from the arena's edge, so hills stay outside at any size: with a size of 200
        // they stand at 170 and 250 from the centre.
        float dist = half + (far ? 150.0f : 70.0f);
        float width = far ? 170.0f : 110.0f, height = far ? 38.0f : 22.0f;
        piece(world, "Hill" + std::to_string(i), parent, {std::cos(a) * dist, -height * 0.15f, std::sin(a) * dist},
              {width, height, width * 0.6f}, MeshKind::Sphere, far ? palette::FarHill : palette::Hill)
            .set_euler({0, -glm::degrees(a), 0});
    }
}

}  // namespace sp::content
