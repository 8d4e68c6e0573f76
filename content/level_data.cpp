/*
 * Turns the campaign's JSON into checked structs, and those structs into objects in a world.
 * Parsing reads the arena first, because the levels are checked against its size and prop layouts,
 * and stops at the first fault with a LevelDataError naming the file, the level and the field. The
 * builders do not check the values again, so a limit they depend on has to be enforced while
 * parsing. Levels, soldier groups and start points share one index throughout.
 */
#include "content/level_data.h"
#include "content/arena_art.h"
#include "content/material_table.h"

#include "combat/soldier_body.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/data_file.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/collider.h"
#include "framework/soldier_brain.h"
#include "engine/core/paths.h"
#include "mission/level_table.h"
#include "names/layers.h"
#include "names/tags.h"
#include "names/palette.h"

namespace sp::content {

using nlohmann::json;

namespace {

// Carries the context for error messages. It keeps a reference to the file name, so it must not
// outlive the string it was made from. A message reads like: levels.json: level 3: field
// "enemies[0].yaw" must be a number.
struct Where {
    const std::string& file;
    std::string level;  // "arena" or "level N"

    // Never returns, which is why callers can use a value right after testing it, with no else
    // branch.
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw LevelDataError(file + ": " + level + ": field \"" + field + "\" " + what);
    }
};

// `name` is the key looked up and `path` the full name for the message. A value that is not an
// object counts as lacking the field. The result refers into `obj`, so the JSON must outlive it.
const json& field(const Where& w, const json& obj, const std::string& name, const std::string& path) {
    if (!obj.is_object() || !obj.contains(name)) w.fail(path, "is missing");
    return obj.at(name);
}

// Bounds on what a level can hold: a coordinate or size beyond them is a typing slip, and one
// beyond a float's range would turn into infinity.
constexpr double kMaxArenaSize = 10000.0;
constexpr double kMaxCoordinate = 10000.0;
// Small enough to fit an int, and to be held exactly when the hit points become a float for the
// soldier.
constexpr long long kMaxHitPoints = 1000000;

// The range is tested on the double, before narrowing to float, so an oversized value is reported
// and never becomes infinity. Callers with no bounds of their own get -10000 to 10000.
float number(const Where& w, const json& v, const std::string& path, double lo = -kMaxCoordinate,
             double hi = kMaxCoordinate) {
    if (!v.is_number()) w.fail(path, "must be a number");
    auto d = number_in(v, lo, hi);
    if (!d) w.fail(path, "must be " + range_text(lo, hi));
    return static_cast<float>(*d);
}

// The three numbers share one path, so a message names the vector and not the component at fault.
glm::vec3 vec3(const Where& w, const json& v, const std::string& path) {
    if (!v.is_array() || v.size() != 3) w.fail(path, "must be three numbers");
    return {number(w, v[0], path), number(w, v[1], path), number(w, v[2], path)};
}

// The arena is centred on the origin, so each side reaches half its size: with size 200, x = 100
// passes and x = 100.5 fails. Height is not tested, and `size` must already have been read.
void inside(const Where& w, glm::vec3 p, float size, const std::string& path) {
    float half = size / 2;
    if (std::abs(p.x) > half || std::abs(p.z) > half) w.fail(path, "lies outside the arena");
}

// With `flat`, the size is given as x and z and the height is filled in as 1: [30, 20] becomes
// (30, 1, 20).
Box box(const Where& w, const json& v, const std::string& path, bool flat) {
    Box b;
    b.center = vec3(w, field(w, v, "center", path + ".center"), path + ".center");
    const json& s = field(w, v, "size", path + ".size");
    if (flat) {
        if (!s.is_array() || s.size() != 2) w.fail(path + ".size", "must be two numbers");
        b.size = {number(w, s[0], path + ".size"), 1.0f, number(w, s[1], path + ".size")};
    } else {
        b.size = vec3(w, s, path + ".size");
    }
    // build_arena divides by these sizes to place a roof, so a zero must not get past this point.
    if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) w.fail(path + ".size", "must be positive");
    return b;
}

// The list must be present but may be empty.
std::vector<Box> boxes(const Where& w, const json& arena, const std::string& name) {
    const json& list = field(w, arena, name, name);
    if (!list.is_array()) w.fail(name, "must be a list");
    std::vector<Box> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(box(w, list[i], name + "[" + std::to_string(i) + "]", false));
    return out;
}

SoldierSpec soldier(const Where& w, const json& v, const std::string& path, float arena_size) {
    SoldierSpec s;
    s.position = vec3(w, field(w, v, "position", path + ".position"), path + ".position");
    inside(w, s.position, arena_size, path + ".position");
    // Yaw is optional and keeps the struct's default when absent. Reading the position above has
    // already shown that `v` is an object, so looking up a key is valid here.
    if (v.contains("yaw")) s.yaw = number(w, v["yaw"], path + ".yaw", -360.0, 360.0);
    // The lower bound of 1 keeps a soldier from starting with no hit points.
    auto hp = whole_in(field(w, v, "hitPoints", path + ".hitPoints"), 1, kMaxHitPoints);
    if (!hp) w.fail(path + ".hitPoints", "must be a whole number from 1 to " + std::to_string(kMaxHitPoints));
    s.hitPoints = static_cast<int>(*hp);
    const json& weapon = field(w, v, "weapon", path + ".weapon");
    const auto& known = soldier_weapons();
    // The match is exact, case included: "mp5" is refused where "MP5" is known.
    if (!weapon.is_string() || std::find(known.begin(), known.end(), weapon.get<std::string>()) == known.end())
        w.fail(path + ".weapon", "must name a soldier weapon");
    s.weapon = weapon.get<std::string>();
    return s;
}

// The whole section is optional, and without it the map is empty. Each layout is checked here,
// whether or not a level uses it.
PropLayouts prop_layouts(const Where& w, const json& arena, float arena_size) {
    PropLayouts out;
    if (!arena.contains("prop_layouts")) return out;
    const json& all = arena["prop_layouts"];
    if (!all.is_object()) w.fail("prop_layouts", "must map names to lists of props");
    for (const auto& [name, list] : all.items()) {
        std::string path = "prop_layouts." + name;
        if (!list.is_array()) w.fail(path, "must be a list");
        // Indexing creates the entry even when the list is empty, so a level may name a layout
        // without props.
        std::vector<PropSpec>& props = out[name];
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string at = path + "[" + std::to_string(i) + "]";
            PropSpec p;
            const json& kind = field(w, list[i], "kind", at + ".kind");
            // On success the lookup also writes the kind into `p.kind`, so the test and the
            // assignment are one step.
            if (!kind.is_string() || !prop_kind_from_name(kind.get<std::string>(), p.kind))
                w.fail(at + ".kind", "must be one of wall, sandbags, barrel, barrels, wreck, lamp");
            p.at = vec3(w, field(w, list[i], "at", at + ".at"), at + ".at");
            inside(w, p.at, arena_size, at + ".at");
            if (list[i].contains("yaw")) p.yaw = number(w, list[i]["yaw"], at + ".yaw", -360.0, 360.0);
            props.push_back(p);
        }
    }
    return out;
}

// A prop may not stand on a soldier's post or the player's start: either would begin the level
// inside a collider.
void check_props_clear(const Where& w, const LevelSpec& level, const std::vector<PropSpec>& props) {
    // Added to the prop's own reach and measured on the ground plane, ignoring height. For a reach
    // of 2.0, a point 3.4 away is refused and one exactly 3.5 away passes. The check runs for each
    // level, since levels sharing a layout can have different posts.
    constexpr float kClearance = 1.5f;
    for (std::size_t i = 0; i < props.size(); ++i) {
        float reach = prop_reach(props[i].kind) + kClearance;
        auto near = [&](glm::vec3 p) { return glm::length(glm::vec2(p.x - props[i].at.x, p.z - props[i].at.z)) < reach; };
        if (near(level.start)) w.fail("look.props", "puts a prop (" + std::to_string(i) + ") on the start point");
        for (std::size_t k = 0; k < level.enemies.size(); ++k)
            if (near(level.enemies[k].position))
                w.fail("look.props", "puts a prop (" + std::to_string(i) + ") on soldier " + std::to_string(k));
    }
}

// Each part is optional and keeps the LevelLook default when left out; a part that is present but
// wrong is an error, not a fallback.
LevelLook look(const Where& w, const json& level, const PropLayouts& layouts) {
    LevelLook out;
    if (!level.contains("look")) return out;
    const json& l = level["look"];
    if (!l.is_object()) w.fail("look", "must be an object");
    // The order matters: presence, then type, then the name lookup, which also fills in
    // `out.time`. Asking for the string before the type test would throw the JSON library's own
    // error, without the field's name.
    if (l.contains("time") && (!l["time"].is_string() || !time_of_day_from_name(l["time"].get<std::string>(), out.time)))
        w.fail("look.time", "must be one of dawn, noon, dusk, night");
    if (l.contains("weather") && (!l["weather"].is_string() || !weather_from_name(l["weather"].get<std::string>(), out.weather)))
        w.fail("look.weather", "must be clear or dust haze");
    if (l.contains("props")) {
        if (!l["props"].is_string()) w.fail("look.props", "must name a prop layout");
        out.props = l["props"].get<std::string>();
        // An empty name means no props. Any other must exist in the layouts, which parse_campaign
        // relies on when it fetches the layout by name.
        if (!out.props.empty() && !layouts.count(out.props)) w.fail("look.props", "names no layout in arena.prop_layouts");
    }
    return out;
}

}  // namespace

// The spellings accepted in level data. The chosen one is passed on unchanged when the soldier is
// equipped, so a new entry must be known there too.
const std::vector<std::string>& soldier_weapons() {
    static const std::vector<std::string> w = {"MP5", "AK-47", "M16", "LMG", "Sniper"};
    return w;
}

CampaignData parse_campaign(const json& data, const std::string& file) {
    CampaignData out;
    Where arena_where{file, "arena"};
    const json& arena = field(arena_where, data, "arena", "arena");
    // The range admits 0, so the next line has to refuse it separately.
    out.arena.size = number(arena_where, field(arena_where, arena, "size", "size"), "size", 0.0, kMaxArenaSize);
    if (out.arena.size <= 0) arena_where.fail("size", "must be positive");
    out.arena.water = box(arena_where, field(arena_where, arena, "water", "water"), "water", true);
    out.arena.buildings = boxes(arena_where, arena, "buildings");
    out.arena.cover = boxes(arena_where, arena, "cover");
    out.arena.prop_layouts = prop_layouts(arena_where, arena, out.arena.size);

    Where top{file, "campaign"};
    const json& levels = field(top, data, "levels", "levels");
    // Exactly this many are required, so a level missing from the file is found on loading and not
    // when it is played.
    if (!levels.is_array() || levels.size() != static_cast<std::size_t>(game::kLevelCount))
        top.fail("levels", "must list exactly " + std::to_string(game::kLevelCount) + " levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        int expected = static_cast<int>(i) + 1;
        Where w{file, "level " + std::to_string(expected)};
        const json& l = levels[i];
        // A range of one value: the first entry must say 1, the second 2. This keeps list
        // positions and level numbers in step, as later code goes by position.
        auto number_field = whole_in(field(w, l, "level", "level"), expected, expected);
        if (!number_field)
            w.fail("level", "must be " + std::to_string(expected) + " (levels are listed in order)");
        LevelSpec spec;
        spec.level = expected;
        spec.start = vec3(w, field(w, l, "start", "start"), "start");
        inside(w, spec.start, out.arena.size, "start");
        const json& enemies = field(w, l, "enemies", "enemies");
        if (!enemies.is_array() || enemies.empty()) w.fail("enemies", "must list at least one soldier");
        for (std::size_t k = 0; k < enemies.size(); ++k)
            spec.enemies.push_back(soldier(w, enemies[k], "enemies[" + std::to_string(k) + "]", out.arena.size));
        spec.aircraft = parse_level_aircraft(l, file, expected, out.arena.size);
        spec.look = look(w, l, out.arena.prop_layouts);
        // Runs last because it needs the start, the soldiers and the look. The lookup cannot miss,
        // since look() has already refused unknown names.
        if (!spec.look.props.empty()) check_props_clear(w, spec, out.arena.prop_layouts.at(spec.look.props));
        out.levels.push_back(std::move(spec));
    }
    return out;
}

CampaignData load_campaign(const std::string& path) {
    json data;
    try {
        data = parse_data_file(read_data_file(path), path);
    } catch (const DataFileError& e) {
        // Rethrown as the type parse_campaign uses, so callers handle unreadable files and bad
        // fields alike.
        throw LevelDataError(e.what());
    }
    return parse_campaign(data, path);
}

// The reference is to one shared object. After a switch of content folder the next call overwrites
// it, so references to levels inside it should not be kept across a switch.
const CampaignData& shipped_campaign() {
    // Read once per content folder: a process that switches folders (a benchmark's own level)
    // reads the new one's levels.
    static std::filesystem::path read_from;
    static CampaignData data;
    const std::filesystem::path path = content_path("levels.json");
    if (path != read_from) {
        // The path is recorded only after loading succeeds. If loading throws, the earlier data
        // stays and the next call tries again.
        data = load_campaign(path.string());
        read_from = path;
    }
    return data;
}

// `center` is the middle of the base, not of the volume, so the block is raised by half its
// height: the ground, given at y = -0.2 and 0.2 thick, ends with its top at 0. The size becomes
// the object's scale, so children must divide by it to keep their own dimensions.
Object& block(World& world, const std::string& name, Object& parent, glm::vec3 center, glm::vec3 size, Color color) {
    Object& o = world.create(name, &parent);
    o.set_position(center + glm::vec3(0.0f, size.y / 2, 0.0f));
    o.set_local_scale(size);
    o.add<MeshRenderer>().set(MeshKind::Box, color);
    // Needs no size of its own, as the scale above already carries it.
    o.add<BoxCollider>();
    return o;
}

namespace {
constexpr float kPlayerCentreHeight = 0.9f;
constexpr float kPatrolRadius = 8.0f;
constexpr float kAimErrorPerMetre = 0.03f;
constexpr float kStrafeMax = 4.0f;
constexpr float kPatrolPause = 6.0f;

// A soldier's place in its group. The framework's soldier is put here once it exists; until
// then the slot carries the soldier's placement only.
Object& spawn_soldier(World& world, Object& group, const std::string& name, const SoldierSpec& s) {
    Object& o = world.create(name, &group);
    o.set_position(s.position);
    o.set_euler({0.0f, s.yaw, 0.0f});
    set_layer(o, Layer::Soldiers);
    auto& body = o.add<MeshRenderer>().set(MeshKind::Soldier, palette::Khaki);
    body.accent = palette::Armband;
    // Must come before the brain is looked up, since nothing earlier in this function adds one. If
    // there is still none, the tuning below is skipped.
    game::equip_campaign_soldier(world, o, {static_cast<float>(s.hitPoints), s.weapon, 2, {}});
    if (auto* brain = o.get<fw::SoldierBrain>()) {
        // A campaign soldier walks a short beat round his post rather than standing as a statue,
        // and misjudges a far player a little, so a fight at range is survivable.
        // He hears shots and warnings, and steps aside between bursts.
        brain->patrolRadius = kPatrolRadius;
        brain->aimErrorPerMetre = kAimErrorPerMetre;
        brain->listens = true;
        brain->patrolPause = kPatrolPause;
        brain->strafeMax = kStrafeMax;
    }
    return o;
}
}  // namespace

// The names and tags given here are part of the contract: the water hazard, for one, finds its
// object as the child called "Water".
void build_arena(World& world, const ArenaSpec& arena, Object& parent) {
    Object& ground = block(world, "Ground", parent, {0, -0.2f, 0}, {arena.size, 0.2f, arena.size}, palette::Sand);
    ground.get<MeshRenderer>()->material = material("sand");
    ground.get<MeshRenderer>()->casts_shadow = false;
    ground.set_tag(tags::Terrain);  // where rockets burst
    ground.add<NavSurface>();
    // The water is a shallow trigger the hazard code watches; soldiers walk around it.
    Object& water = world.create("Water", &parent);
    water.set_tag(tags::Water);
    // The small lift keeps the water from flickering against the ground when its centre is at y =
    // 0.
    water.set_position(arena.water.center + glm::vec3(0, 0.02f, 0));
    water.set_local_scale({arena.water.size.x, 1.0f, arena.water.size.z});
    water.add<MeshRenderer>().set(MeshKind::Plane, palette::Water).casts_shadow = false;
    // A unit box that takes its width and depth from the object's scale. Its centre is raised by
    // 0.5, so it stands one unit up from the surface and meets bodies standing in the water.
    water.add<BoxCollider>(glm::vec3(1.0f, 1.0f, 1.0f), glm::vec3(0.0f, 0.5f, 0.0f)).set_trigger(true);
    for (std::size_t i = 0; i < arena.buildings.size(); ++i) {
        const Box& b = arena.buildings[i];
        Object& house = block(world, "Building" + std::to_string(i), parent, b.center, b.size, palette::Building);
        Object& roof = world.create("Roof" + std::to_string(i), &house);
        // A cornice round the roof's edge; the parapet and roof gear stand on it.
        roof.set_local_position({0, 0.5f + 0.15f / b.size.y, 0});
        // Dividing by the building's size cancels the scale inherited from it. For a building 10
        // wide and 6 high, 1.04 gives a width of 10.4, an overhang of 0.2 on each side, and 0.05
        // gives a thickness of 0.3. The 0.15 in the position is half that thickness, which rests
        // the slab on top of the walls.
        roof.set_local_scale({1.0f + 0.4f / b.size.x, 0.3f / b.size.y, 1.0f + 0.4f / b.size.z});
        roof.add<MeshRenderer>().set(MeshKind::Box, palette::Roof).material = material("concrete");
        dress_building(world, house, i);
    }
    for (std::size_t i = 0; i < arena.cover.size(); ++i) {
        const Box& c = arena.cover[i];
        block(world, "Cover" + std::to_string(i), parent, c.center, c.size, palette::Concrete).get<MeshRenderer>()->material =
            material("concrete");
    }
    build_scenery(world, arena, parent);
}

// Names count from zero, so level 1 becomes "Enemy0" and "Position0". Entry i of both result lists
// belongs to data.levels[i], and build_level_aircraft pairs them the same way.
LevelObjects build_level_objects(World& world, const CampaignData& data, Object& parent) {
    LevelObjects out;
    for (std::size_t i = 0; i < data.levels.size(); ++i) {
        const LevelSpec& l = data.levels[i];
        std::string index = std::to_string(i);
        Object& group = world.create("Enemy" + index, &parent);
        for (std::size_t k = 0; k < l.enemies.size(); ++k)
            spawn_soldier(world, group, "Enemy" + index + "_Soldier" + std::to_string(k), l.enemies[k]);
        // Each group is left switched off, so a level's soldiers stay out of play until its group
        // is activated.
        group.set_active(false);
        // The start point is placed beside the group and not inside it, so it stays active while
        // the group is off.
        Object& start = world.create("Position" + index, &parent);
        // The player's root is its body's centre, which stands this high above the point.
        start.set_position(l.start + glm::vec3(0.0f, kPlayerCentreHeight, 0.0f));
        out.groups.push_back(&group);
        out.starts.push_back(&start);
    }
    return out;
}

}  // namespace sp::content
