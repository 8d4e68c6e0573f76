#include "content/arena_art.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "names/palette.h"
#include "content/material_table.h"

namespace sp::content {

namespace {
Object& piece(World& world, const std::string& name, Object& parent, glm::vec3 at, glm::vec3 scale, MeshKind mesh,
              Color color, int surface = -1) {
    Object& o = world.create(name, &parent);
    o.set_local_position(at);
    o.set_local_scale(scale);
    o.add<MeshRenderer>().set(mesh, color).material = surface;
    return o;
}

Object& solid(World& world, const std::string& name, Object& parent, glm::vec3 center, glm::vec3 size, Color color,
              int surface = -1) {
    Object& o = piece(world, name, parent, center + glm::vec3(0, size.y / 2, 0), size, MeshKind::Box, color, surface);
    o.add<BoxCollider>();
    return o;
}

Color darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Pieces of a building are its children, in the block's unit space; these take metres from the
// block's centre instead.
struct Facade {
    World& world;
    Object& block;
    glm::vec3 size;
    Object& add(const char* name, glm::vec3 at, glm::vec3 extent, Color color, int surface = -1,
                MeshKind mesh = MeshKind::Box) {
        return piece(world, name, block, at / size, extent / size, mesh, color, surface);
    }
};
}  // namespace

// The block of an open building is drawn as a shell instead: its walls, with a doorway in the
// south face, and a room behind it (floor, ceiling, a back wall, a table and crates). The block
// keeps its collider, so the fights and the navigation mesh are those of a closed building.
void open_room(Facade& f, Color wall, Color trim, std::size_t index) {
    glm::vec3 size = f.size;
    const float half_y = size.y / 2, t = 0.3f, door_w = 2.4f, door_h = 2.6f, room = 4.5f;
    const int plaster = material("plaster"), concrete = material("concrete"), wood = material("wood"), metal = material("metal");
    if (auto* r = f.block.get<MeshRenderer>()) r->visible = false;
    const int surface = material("plaster");
    f.add("ShellNorth", {0, 0, size.z / 2 - t / 2}, {size.x, size.y, t}, wall, surface);
    f.add("ShellEast", {size.x / 2 - t / 2, 0, 0}, {t, size.y, size.z}, wall, surface);
    f.add("ShellWest", {-size.x / 2 + t / 2, 0, 0}, {t, size.y, size.z}, wall, surface);
    float side_w = (size.x - door_w) / 2;
    for (float sign : {-1.0f, 1.0f})
        f.add("ShellSouth", {sign * (door_w / 2 + side_w / 2), 0, -size.z / 2 + t / 2}, {side_w, size.y, t}, wall, surface);
    f.add("ShellOverDoor", {0, (door_h + size.y) / 2 - half_y, -size.z / 2 + t / 2}, {door_w, size.y - door_h, t}, wall, surface);
    f.add("ShellTop", {0, half_y - t / 2, 0}, {size.x, t, size.z}, wall, surface);
    // A plinth along the foot, broken by the doorway.
    const Color foot = darker(trim, 0.85f);
    f.add("Plinth", {0, 0.3f - half_y, size.z / 2 + 0.02f}, {size.x + 0.1f, 0.6f, 0.06f}, foot, concrete);
    for (float sign : {-1.0f, 1.0f}) {
        f.add("Plinth", {sign * (size.x / 2 + 0.02f), 0.3f - half_y, 0}, {0.06f, 0.6f, size.z + 0.1f}, foot, concrete);
        f.add("Plinth", {sign * (door_w / 2 + side_w / 2), 0.3f - half_y, -size.z / 2 - 0.02f}, {side_w + 0.05f, 0.6f, 0.06f}, foot,
              concrete);
    }
    // The doorway's frame.
    for (float sign : {-1.0f, 1.0f})
        f.add("DoorJamb", {sign * (door_w / 2 + 0.06f), door_h / 2 - half_y, -size.z / 2 - 0.03f}, {0.14f, door_h, 0.08f}, trim, concrete);
    f.add("DoorHead", {0, door_h + 0.07f - half_y, -size.z / 2 - 0.03f}, {door_w + 0.26f, 0.14f, 0.08f}, trim, concrete);
    // The room: a floor, a ceiling at the first floor line and a back wall, in darker tones than
    // outside, since little of the sky reaches in.
    const Color inside = Color::hex(0x7a7266);
    float back = -size.z / 2 + t + room;
    f.add("RoomBack", {0, 0, back + 0.1f}, {size.x - 2 * t, size.y - 2 * t, 0.2f}, inside, plaster);
    f.add("RoomFloor", {0, 0.02f - half_y, (back - size.z / 2) / 2}, {size.x - 2 * t, 0.04f, room + t}, Color::hex(0x5a544a), concrete);
    f.add("RoomCeiling", {0, 3.1f - half_y, (back - size.z / 2) / 2}, {size.x - 2 * t, 0.12f, room + t}, darker(inside, 0.8f), plaster);
    for (float sign : {-1.0f, 1.0f})
        f.add("RoomSide", {sign * (size.x / 2 - t - 0.05f), 1.55f - half_y, (back - size.z / 2) / 2}, {0.1f, 3.1f, room}, inside, plaster);
    // Furniture: a table, a bench, crates in a corner and a shelf on the back wall.
    float mid = (back - size.z / 2) / 2 + 0.5f;
    f.add("Table", {-1.2f, 0.78f - half_y, mid}, {1.8f, 0.06f, 0.9f}, Color::hex(0x7a5a3a), wood);
    for (float dx : {-0.8f, 0.8f})
        for (float dz : {-0.35f, 0.35f}) f.add("TableLeg", {-1.2f + dx, 0.38f - half_y, mid + dz}, {0.06f, 0.76f, 0.06f}, Color::hex(0x5a4028), wood);
    f.add("Bench", {-1.2f, 0.25f - half_y, mid - 0.9f}, {1.6f, 0.5f, 0.35f}, Color::hex(0x6a4a30), wood);
    f.add("RoomCrate", {size.x / 2 - t - 0.8f, 0.5f - half_y, back - 0.7f}, {1.0f, 1.0f, 1.0f}, palette::Crate, metal);
    f.add("RoomCrate", {size.x / 2 - t - 0.9f, 1.35f - half_y, back - 0.7f}, {0.7f, 0.7f, 0.7f}, palette::Crate, metal);
    f.add("Shelf", {1.0f + 0.3f * static_cast<float>(index % 3), 1.6f - half_y, back - 0.2f}, {2.2f, 0.05f, 0.35f}, Color::hex(0x6a4a30), wood);
}

void dress_building(World& world, Object& b, std::size_t index) {
    glm::vec3 size = b.local_scale();
    Facade f{world, b, size};
    const bool brick = index % 2 == 1;
    if (auto* r = b.get<MeshRenderer>()) {
        r->material = material(brick ? "brick" : "plaster");
        if (brick) r->color = palette::Brick;
    }
    const Color wall = brick ? palette::Brick : palette::Building;
    const Color trim = darker(wall, brick ? 0.78f : 0.86f);
    const int plaster = material("plaster"), concrete = material("concrete"), wood = material("wood"), metal = material("metal");
    const float half_y = size.y / 2;
    int floors = std::max(1, static_cast<int>(size.y / 3.2f));
    // A plinth at the foot and a ledge at each floor line: bands that catch the sun and cast a line.
    // Two of the buildings stand open: a doorway into a room the player can see into.
    const bool open = index % 2 == 0 && index < 4;
    if (open) {
        open_room(f, wall, trim, index);
    } else {
        f.add("Plinth", {0, 0.3f - half_y, 0}, {size.x + 0.1f, 0.6f, size.z + 0.1f}, darker(trim, 0.85f), concrete);
    }
    for (int fl = 1; fl < floors; ++fl)
        f.add("Ledge", {0, fl * 3.2f - half_y, 0}, {size.x + 0.24f, 0.16f, size.z + 0.24f}, trim, plaster);
    // Windows on all four sides, a row per floor, about every 3.5 m: a dark pane set into the wall
    // with a sill under it and a lintel over it. The south face keeps a door's place.
    for (int side = 0; side < 4; ++side) {
        bool along_x = side < 2;
        float sign = side % 2 == 0 ? -1.0f : 1.0f;
        float span = along_x ? size.x : size.z;
        float depth = along_x ? size.z : size.x;
        int count = std::max(1, static_cast<int>(span / 3.5f));
        auto on_face = [&](float t, float y, float out) {
            float d = sign * (depth / 2 + out);
            return along_x ? glm::vec3(t, y, d) : glm::vec3(d, y, t);
        };
        auto extent = [&](float w, float h, float d) { return along_x ? glm::vec3(w, h, d) : glm::vec3(d, h, w); };
        for (int fl = 0; fl < floors; ++fl)
            for (int i = 0; i < count; ++i) {
                if (side == 0 && fl == 0 && i == count / 2) continue;  // the door's place
                float t = ((i + 0.5f) / count - 0.5f) * span;
                float y = (fl + 0.55f) * 3.2f - half_y;
                // Pieces flush with the wall would only shadow the wall a few centimetres away:
                // they stay out of the sun's depth pass.
                f.add("Window", on_face(t, y, 0.01f), extent(1.2f, 1.4f, 0.04f), palette::Window)
                    .get<MeshRenderer>()->casts_shadow = false;
                f.add("WindowFrame", on_face(t, y, 0.0f), extent(1.44f, 1.62f, 0.02f), trim, plaster)
                    .get<MeshRenderer>()->casts_shadow = false;
                f.add("Sill", on_face(t, y - 0.78f, 0.1f), extent(1.6f, 0.1f, 0.22f), darker(trim, 0.9f), concrete);
                f.add("Lintel", on_face(t, y + 0.84f, 0.05f), extent(1.56f, 0.14f, 0.12f), trim, plaster);
                // Every other building shutters a window here and there.
                if (!brick && (i + fl + static_cast<int>(index)) % 3 == 0)
                    f.add("Shutter", on_face(t - 0.92f, y, 0.04f), extent(0.5f, 1.4f, 0.04f), palette::Door, wood)
                        .get<MeshRenderer>()->casts_shadow = false;
            }
    }
    // The door in its frame, with a canopy over it and a step before it.
    if (!open) {
        f.add("Door", {0.0f, 1.15f - half_y, -size.z / 2 - 0.02f}, {1.4f, 2.3f, 0.04f}, palette::Door, wood);
        f.add("DoorFrame", {0.0f, 1.25f - half_y, -size.z / 2 - 0.01f}, {1.8f, 2.6f, 0.03f}, trim, concrete);
    }
    f.add("DoorCanopy", {0.0f, 2.75f - half_y, -size.z / 2 - 0.5f}, {2.4f, 0.12f, 1.0f}, darker(trim, 0.8f), concrete);
    f.add("DoorStep", {0.0f, 0.08f - half_y, -size.z / 2 - 0.35f}, {2.0f, 0.16f, 0.7f}, palette::Concrete, concrete);
    // A parapet round the flat roof, and something on top of most roofs.
    float top = half_y + 0.3f + 0.4f;
    f.add("Parapet", {0, top, size.z / 2 - 0.12f}, {size.x, 0.8f, 0.24f}, trim, plaster);
    f.add("Parapet", {0, top, -size.z / 2 + 0.12f}, {size.x, 0.8f, 0.24f}, trim, plaster);
    f.add("Parapet", {size.x / 2 - 0.12f, top, 0}, {0.24f, 0.8f, size.z}, trim, plaster);
    f.add("Parapet", {-size.x / 2 + 0.12f, top, 0}, {0.24f, 0.8f, size.z}, trim, plaster);
    f.add("RoofSlab", {0, half_y + 0.33f, 0}, {size.x - 0.3f, 0.06f, size.z - 0.3f}, palette::Roof, concrete);
    if (index % 3 != 1) {
        f.add("WaterTank", {size.x * 0.25f, half_y + 1.3f, size.z * 0.2f}, {1.6f, 1.5f, 1.6f}, Color::hex(0x8a8e92), metal,
              MeshKind::Cylinder);
        f.add("TankStand", {size.x * 0.25f, half_y + 0.45f, size.z * 0.2f}, {1.4f, 0.3f, 1.4f}, Color::hex(0x4a4c50), metal);
    }
    f.add("AirUnit", {-size.x * 0.22f, half_y + 0.75f, -size.z * 0.15f}, {1.1f, 0.9f, 0.8f}, Color::hex(0xb8bcbf), metal);
    if (index % 2 == 0)
        f.add("StairHut", {-size.x * 0.3f, half_y + 1.5f, size.z * 0.25f}, {2.4f, 2.4f, 2.6f}, wall,
              material(brick ? "brick" : "plaster"));
}

void build_scenery(World& world, const ArenaSpec& arena, Object& parent) {
    float half = arena.size / 2;
    // Crates stacked against each building's east wall.
    for (std::size_t i = 0; i < arena.buildings.size(); ++i) {
        const Box& b = arena.buildings[i];
        glm::vec3 base = b.center + glm::vec3(b.size.x / 2 + 0.8f, 0, -b.size.z / 4);
        std::string name = "Crate" + std::to_string(i);
        const int metal = material("metal");
        solid(world, name + "_0", parent, base, glm::vec3(1.2f), palette::Crate, metal);
        solid(world, name + "_1", parent, base + glm::vec3(0, 0, 1.4f), glm::vec3(1.2f), palette::Crate, metal);
        Object& top = solid(world, name + "_2", parent, base + glm::vec3(0, 1.2f, 0.7f), glm::vec3(1.1f), palette::Crate, metal);
        top.set_euler({0, 20, 0});
    }
    // A low wall round the edge keeps play inside and closes the view at the sand's end.
    for (int side = 0; side < 4; ++side) {
        bool along_x = side < 2;
        float sign = side % 2 == 0 ? -1.0f : 1.0f;
        glm::vec3 center = along_x ? glm::vec3(0, 0, sign * half) : glm::vec3(sign * half, 0, 0);
        glm::vec3 size = along_x ? glm::vec3(arena.size, 2.4f, 0.6f) : glm::vec3(0.6f, 2.4f, arena.size);
        solid(world, "EdgeWall" + std::to_string(side), parent, center, size, palette::Concrete, material("concrete"));
    }
    // Hills beyond the wall, nearer sandy ones and farther hazy ones.
    for (int i = 0; i < 14; ++i) {
        float a = 2.0f * 3.14159265f * i / 14.0f + 0.3f;
        bool far = i % 2 == 1;
        float dist = half + (far ? 150.0f : 70.0f);
        float width = far ? 170.0f : 110.0f, height = far ? 38.0f : 22.0f;
        piece(world, "Hill" + std::to_string(i), parent, {std::cos(a) * dist, -height * 0.15f, std::sin(a) * dist},
              {width, height, width * 0.6f}, MeshKind::Sphere, far ? palette::FarHill : palette::Hill)
            .set_euler({0, -glm::degrees(a), 0});
    }
}

}  // namespace sp::content
