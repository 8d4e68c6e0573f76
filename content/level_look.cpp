/*
 * Turns a level's look into scene contents: names into enum values, time of day and weather into
 * light, sky and haze settings, and a list of placed props into objects with meshes and colliders.
 * light_for_look copies a row of the sky table onto the light, then adjusts it for dust.
 * build_props makes one root object per prop, which carries position, yaw and collider, and hangs
 * meshes under it through part and barrel. Surface indices are looked up by name during the build,
 * so register_materials has to run before build_props.
 */
#include "content/level_look.h"

#include <cmath>

#include "content/material_table.h"
#include "engine/core/world.h"
#include "engine/graphics/lighting.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "names/palette.h"

namespace sp::content {

namespace {

// Rows are filled by position in sky_of, so a field added or moved here must be added or moved in
// all four. Colours are packed numbers that light_for_look unpacks with Color::hex.
struct Sky {
    float elevation, heading;  // degrees: the sun's height, and the way its light travels
    std::uint32_t sun;
    float sun_intensity;
    std::uint32_t ambient;
    float ambient_intensity;
    std::uint32_t bounce, top, horizon, haze;
    float haze_start, haze_density, stars;
};

// Chosen so a soldier in olive still reads against sand and sky at every hour.
const Sky& sky_of(TimeOfDay t) {
    static const Sky dawn{14, 75, 0xffc490, 0.85f, 0xa9b6d4, 0.6f, 0xa08a6a, 0x7391c4, 0xf2c9a0, 0xe9cdb0, 35, 0.0045f, 0};
    static const Sky noon{58, 30, 0xfff4e0, 0.78f, 0xc6d4ea, 0.5f, 0xb8a27a, 0x6fa6e0, 0xdfe9f2, 0xdfe9f2, 60, 0.0028f, 0};
    static const Sky dusk{11, -110, 0xffa062, 0.85f, 0x9a8cb4, 0.58f, 0x8a6a58, 0x3f548c, 0xf0a476, 0xdca184, 35, 0.0045f, 0};
    static const Sky night{48, 150, 0x9fb2e0, 0.3f, 0x4a5a80, 0.55f, 0x2a2a30, 0x070c1a, 0x1d2a46, 0x1a2440, 25, 0.008f, 0.85f};
    switch (t) {
        case TimeOfDay::Dawn: return dawn;
        case TimeOfDay::Noon: return noon;
        case TimeOfDay::Dusk: return dusk;
        case TimeOfDay::Night: return night;
    }
    return noon;
}

// Runs linearly from a at t = 0 to b at t = 1 without clamping t, and sets alpha to 1 whatever the
// inputs had. A red of 0.2 mixed with 1.0 at t = 0.25 gives 0.4.
Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f}; }

// Places a mesh in the parent's local space, so it follows the prop's yaw. It adds no collider;
// build_props puts one box on the root instead. Bags and lamp heads pass no surface and keep -1.
Object& part(World& w, const std::string& name, Object& parent, MeshKind mesh, Color color, glm::vec3 at, glm::vec3 scale,
             int surface = -1) {
    Object& o = w.create(name, &parent);
    o.set_local_position(at);
    o.set_local_scale(scale);
    auto& r = o.add<MeshRenderer>().set(mesh, color);
    r.material = surface;
    return o;
}

// Some variety between copies of one prop, fixed by where it stands.
float vary(glm::vec3 at, int salt) {
    // Hashes x and z, rounded to tenths, with the salt into 0 to 1, both ends possible. Height is
    // ignored. The same spot and salt give the same value on each run, so separate traits of one
    // prop need separate salts.
    std::uint32_t h = static_cast<std::uint32_t>(std::lround(at.x * 10.0f)) * 73856093u ^
                      static_cast<std::uint32_t>(std::lround(at.z * 10.0f)) * 19349663u ^ static_cast<std::uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

void barrel(World& w, Object& parent, const std::string& name, glm::vec3 at, glm::vec3 seed) {
    static const Color colors[] = {Color::hex(0x2f5d8a), Color::hex(0x9a3a2a), Color::hex(0x55603a), Color::hex(0x7a7a72)};
    // Scaling by 3.99 rather than 4 keeps the index at 3 when vary returns exactly 1; 4 would read
    // past the four colours.
    Color c = colors[static_cast<int>(vary(seed, 3) * 3.99f)];
    part(w, name, parent, MeshKind::Cylinder, c, at + glm::vec3(0, 0.45f, 0), {0.6f, 0.9f, 0.6f}, material("metal"));
    part(w, name + "Rim", parent, MeshKind::Cylinder, mix(c, Color::hex(0x202020), 0.4f), at + glm::vec3(0, 0.9f, 0),
         {0.62f, 0.04f, 0.62f}, material("metal"));
}

}  // namespace

const char* time_of_day_name(TimeOfDay t) {
    switch (t) {
        case TimeOfDay::Dawn: return "dawn";
        case TimeOfDay::Noon: return "noon";
        case TimeOfDay::Dusk: return "dusk";
        case TimeOfDay::Night: return "night";
    }
    return "noon";
}

bool time_of_day_from_name(const std::string& name, TimeOfDay& out) {
    // Comparing against time_of_day_name keeps one spelling for both directions. The match is
    // exact, and out stays unchanged when nothing fits.
    for (TimeOfDay t : {TimeOfDay::Dawn, TimeOfDay::Noon, TimeOfDay::Dusk, TimeOfDay::Night})
        if (name == time_of_day_name(t)) return out = t, true;
    return false;
}

bool weather_from_name(const std::string& name, Weather& out) {
    if (name == "clear") return out = Weather::Clear, true;
    if (name == "dust haze") return out = Weather::DustHaze, true;
    return false;
}

bool prop_kind_from_name(const std::string& name, PropKind& out) {
    static const std::pair<const char*, PropKind> names[] = {{"wall", PropKind::Wall},     {"sandbags", PropKind::Sandbags},
                                                             {"barrel", PropKind::Barrel}, {"barrels", PropKind::Barrels},
                                                             {"wreck", PropKind::Wreck},   {"lamp", PropKind::Lamp}};
    for (const auto& [n, k] : names)
        if (name == n) return out = k, true;
    return false;
}

float prop_reach(PropKind kind) {
    switch (kind) {
        case PropKind::Wall: return 2.1f;
        case PropKind::Sandbags: return 1.7f;
        case PropKind::Barrel: return 0.35f;
        case PropKind::Barrels: return 0.9f;
        // The reach is a radius that takes no account of yaw: the wreck's 1.8 by 4.2 collider has
        // a half-diagonal of about 2.28, within 2.3.
        case PropKind::Wreck: return 2.3f;
        case PropKind::Lamp: return 0.3f;
    }
    return 1.0f;
}

void light_for_look(DirectionalLight& sun, const LevelLook& look) {
    const Sky& s = sky_of(look.time);
    sun.object().set_euler({s.elevation, s.heading, 0.0f});
    sun.color = Color::hex(s.sun);
    sun.intensity = s.sun_intensity;
    sun.ambient = Color::hex(s.ambient);
    sun.ambient_intensity = s.ambient_intensity;
    sun.ground_bounce = Color::hex(s.bounce);
    sun.owns_sky = true;
    sun.sky_top = Color::hex(s.top);
    sun.sky_horizon = Color::hex(s.horizon);
    sun.haze = Color::hex(s.haze);
    sun.haze_start = s.haze_start;
    sun.haze_density = s.haze_density;
    sun.stars = s.stars;
    // These steps scale and blend the values copied above, so they must follow them. Each call
    // starts from the table again, so repeated calls don't compound. At noon the sun drops from
    // 0.78 to about 0.56 and haze density rises from 0.0028 to about 0.009.
    if (look.weather == Weather::DustHaze) {
        // Dust in the air: a duller sun, a brown veil close in, the sky washed toward it.
        Color dust = look.time == TimeOfDay::Night ? Color::hex(0x2a2620) : mix(Color::hex(s.haze), Color::hex(0xc9a878), 0.6f);
        sun.intensity *= 0.72f;
        sun.ambient_intensity *= 1.08f;
        sun.haze = dust;
        sun.sky_horizon = mix(sun.sky_horizon, dust, 0.75f);
        sun.sky_top = mix(sun.sky_top, dust, 0.45f);
        sun.haze_start = 12.0f;
        sun.haze_density = s.haze_density * 3.2f;
        sun.stars = 0.0f;
    }
}

// The caller passes night separately from any look, so it must agree with the time given to
// light_for_look, or lamps and sky won't match.
void build_props(World& w, Object& parent, const std::vector<PropSpec>& props, bool night) {
    for (std::size_t i = 0; i < props.size(); ++i) {
        const PropSpec& p = props[i];
        std::string name = "Prop" + std::to_string(i);
        Object& o = w.create(name, &parent);
        o.set_position(p.at);
        o.set_euler({0.0f, p.yaw, 0.0f});
        switch (p.kind) {
            case PropKind::Wall: {
                part(w, name + "Wall", o, MeshKind::Box, palette::Concrete, {0, 0.65f, 0}, {4.0f, 1.3f, 0.35f}, material("concrete"));
                part(w, name + "Cap", o, MeshKind::Box, mix(palette::Concrete, Color::hex(0x5a5a56), 0.3f), {0, 1.33f, 0},
                     {4.1f, 0.08f, 0.45f}, material("concrete"));
                // One box covers wall and cap: 1.38 high and centred at 0.69, it runs from the
                // ground to just above the cap's top at 1.37.
                o.add<BoxCollider>(glm::vec3(4.0f, 1.38f, 0.4f), glm::vec3(0, 0.69f, 0));
                break;
            }
            case PropKind::Sandbags: {
                const Color cloth = Color::hex(0xa48f66);
                for (int layer = 0; layer < 3; ++layer) {
                    int bags = 5 - layer;
                    for (int b = 0; b < bags; ++b) {
                        // Centres the row on the prop: five bags run from -1.32 to 1.32 and the
                        // four above from -0.99 to 0.99, so upper bags sit over the gaps.
                        float x = (b - (bags - 1) * 0.5f) * 0.66f;
                        // A layer has at most five bags, so steps of 7 keep the salts distinct: 0
                        // to 4, 7 to 10, 14 to 16.
                        Color c = mix(cloth, Color::hex(0x7d6c4c), vary(p.at, layer * 7 + b) * 0.5f);
                        part(w, name + "Bag", o, MeshKind::Sphere, c, {x, 0.16f + layer * 0.28f, (layer % 2) * 0.06f},
                             {0.72f, 0.34f, 0.5f});
                    }
                }
                o.add<BoxCollider>(glm::vec3(3.3f, 0.9f, 0.6f), glm::vec3(0, 0.45f, 0));
                break;
            }
            case PropKind::Barrel:
                barrel(w, o, name + "Barrel", {0, 0, 0}, p.at);
                o.add<BoxCollider>(glm::vec3(0.6f, 0.92f, 0.6f), glm::vec3(0, 0.46f, 0));
                break;
            case PropKind::Barrels:
                // barrel picks its colour with a fixed salt, so the seeds are shifted along x to
                // let the three differ, though colours may still coincide.
                barrel(w, o, name + "Barrel0", {-0.35f, 0, -0.2f}, p.at + glm::vec3(1, 0, 0));
                barrel(w, o, name + "Barrel1", {0.35f, 0, -0.2f}, p.at + glm::vec3(2, 0, 0));
                barrel(w, o, name + "Barrel2", {0.0f, 0, 0.42f}, p.at + glm::vec3(3, 0, 0));
                o.add<BoxCollider>(glm::vec3(1.4f, 0.92f, 1.3f), glm::vec3(0, 0.46f, 0));
                break;
            case PropKind::Wreck: {
                // A burnt-out car: the body down on its axles, scorched and rusted, no wheels.
                Object& body = part(w, name + "Body", o, MeshKind::CarBody, mix(Color::hex(0x5a4030), Color::hex(0x3a3430), vary(p.at, 1)),
                                    {0, -0.32f, 0}, glm::vec3(1.0f), material("metal"));
                // Leans the body 3 to 7 degrees about its long axis; the collider sits on the root
                // and stays level.
                body.set_local_euler({0.0f, 0.0f, 3.0f + 4.0f * vary(p.at, 2)});
                body.get<MeshRenderer>()->accent = Color::hex(0x24221f);
                o.add<BoxCollider>(glm::vec3(1.8f, 1.3f, 4.2f), glm::vec3(0, 0.65f, 0));
                break;
            }
            case PropKind::Lamp: {
                part(w, name + "Pole", o, MeshKind::Cylinder, Color::hex(0x3a3c40), {0, 2.1f, 0}, {0.14f, 4.2f, 0.14f}, material("metal"));
                part(w, name + "Arm", o, MeshKind::Box, Color::hex(0x3a3c40), {0, 4.15f, 0.45f}, {0.1f, 0.08f, 0.9f}, material("metal"));
                Object& head = part(w, name + "Head", o, MeshKind::Box, night ? Color::hex(0xffe6b0) : Color::hex(0x8a8c90),
                                    {0, 4.05f, 0.85f}, {0.36f, 0.12f, 0.24f});
                head.get<MeshRenderer>()->glow = night ? 1.0f : 0.0f;
                if (night) {
                    Object& lamp = w.create(name + "Light", &o);
                    lamp.set_local_position({0, 3.8f, 0.85f});
                    auto& l = lamp.add<PointLight>();
                    l.color = Color::hex(0xffc98a);
                    l.intensity = 1.6f;
                    l.range = 20.0f;
                }
                // The box follows only the pole, so the arm and head overhang without blocking.
                o.add<BoxCollider>(glm::vec3(0.3f, 4.2f, 0.3f), glm::vec3(0, 2.1f, 0));
                break;
            }
        }
    }
}

}  // namespace sp::content
