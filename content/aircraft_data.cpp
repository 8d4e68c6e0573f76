/*
 * Turns one level's JSON into helicopter and jet specs, checking each field as it is read.
 * parse_level_aircraft makes one Reader for the level and passes it to heli and jet with the path
 * of the entry, such as "jets[1]", which the checks extend for their messages. The first bad field
 * throws, so a caller gets a full result or none. Fields left out keep the defaults of the spec
 * structs.
 */
#include "content/aircraft_data.h"

#include <cmath>

#include "content/level_data.h"
#include "engine/core/data_file.h"

namespace sp::content {

using nlohmann::json;

namespace {

// Reads fields of one level's aircraft entries, failing with the file, level and field path.
class Reader {
public:
    // Keeps a reference to the file name, so the string must outlive the reader. Half the arena
    // size is the limit on each side of the origin.
    Reader(const std::string& file, int level, float arena_size) : file_(file), level_(level), half_(arena_size / 2) {}

    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw LevelDataError(file_ + ": level " + std::to_string(level_) + ": field \"" + path + "\" " + what);
    }
    // Read at full width and bounded, as every number in the level file is.
    float num(const json& v, const std::string& path) const {
        if (!v.is_number()) fail(path, "must be a number");
        auto d = number_in(v, -kMaxValue, kMaxValue);
        if (!d) fail(path, "must be " + range_text(-kMaxValue, kMaxValue));
        // Narrowed to float only after the range check on the wider value.
        return static_cast<float>(*d);
    }
    float positive(const json& v, const std::string& path) const {
        float f = num(v, path);
        // Zero fails here as well as negative values.
        if (!(f > 0.0f)) fail(path, "must be positive");
        return f;
    }
    int whole(const json& v, const std::string& path) const {
        auto n = whole_in(v, 1, 1000000);
        if (!n) fail(path, "must be a whole number from 1 to 1000000");
        return static_cast<int>(*n);
    }
    std::vector<float> numbers(const json& v, std::size_t n, const std::string& path) const {
        // The exact count is checked first, so callers may index the result up to n - 1 without a
        // test of their own.
        if (!v.is_array() || v.size() != n) fail(path, "must be " + std::to_string(n) + " numbers");
        std::vector<float> out;
        for (auto& x : v) out.push_back(num(x, path));
        return out;
    }
    void inside(float x, float z, const std::string& path) const {
        // The edge itself is allowed: in an arena of size 200, x = 100 passes and x = 100.5 fails.
        if (std::abs(x) > half_ || std::abs(z) > half_) fail(path, "lies outside the arena");
    }
    glm::vec3 place(const json& entry, const std::string& path) const {
        if (!entry.is_object() || !entry.contains("position")) fail(path + ".position", "is missing");
        auto p = numbers(entry["position"], 3, path + ".position");
        // Only x and z are checked against the arena; a rule on height is left to the caller, as
        // heli does for its patrol height.
        inside(p[0], p[2], path + ".position");
        return {p[0], p[1], p[2]};
    }
    const json* list(const json& level, const std::string& name) const {
        // A level without the list is valid and simply has none of that aircraft; a list of the
        // wrong type is an error.
        if (!level.contains(name)) return nullptr;
        if (!level[name].is_array()) fail(name, "must be a list");
        return &level[name];
    }

private:
    static constexpr double kMaxValue = 100000.0;
    const std::string& file_;
    int level_;
    float half_;
};

HeliSpec heli(const Reader& r, const json& e, const std::string& path) {
    HeliSpec h;
    h.position = r.place(e, path);
    if (!(h.position.y > 0.0f)) r.fail(path + ".position", "must be above the ground");
    if (e.contains("yaw")) h.yaw = r.num(e["yaw"], path + ".yaw");
    if (e.contains("speed")) h.speed = r.positive(e["speed"], path + ".speed");
    if (e.contains("hitPoints")) h.hitPoints = r.whole(e["hitPoints"], path + ".hitPoints");
    std::string wp = path + ".waypoints";
    // The tests run in this order because indexing a const json object with a missing key is not
    // allowed.
    if (!e.contains("waypoints") || !e["waypoints"].is_array() || e["waypoints"].size() < 2)
        r.fail(wp, "must list at least two points");
    for (std::size_t i = 0; i < e["waypoints"].size(); ++i) {
        std::string at = wp + "[" + std::to_string(i) + "]";
        // Each point is a pair of x and z, so p[1] is checked and stored as z, not as a height.
        auto p = r.numbers(e["waypoints"][i], 2, at);
        r.inside(p[0], p[1], at);
        h.waypoints.emplace_back(p[0], p[1]);
    }
    return h;
}

JetSpec jet(const Reader& r, const json& e, const std::string& path) {
    JetSpec j;
    j.position = r.place(e, path);
    if (e.contains("speed")) j.speed = r.positive(e["speed"], path + ".speed");
    // Without the field the optional stays empty, which is different from any number given here,
    // since whole accepts nothing below 1.
    if (e.contains("hitPoints")) j.hitPoints = r.whole(e["hitPoints"], path + ".hitPoints");
    return j;
}

}  // namespace

LevelAircraft parse_level_aircraft(const json& level, const std::string& file, int level_number, float arena_size) {
    Reader r(file, level_number, arena_size);
    LevelAircraft out;
    if (const json* l = r.list(level, "helicopters"))
        for (std::size_t i = 0; i < l->size(); ++i)
            out.helicopters.push_back(heli(r, (*l)[i], "helicopters[" + std::to_string(i) + "]"));
    if (const json* l = r.list(level, "jets"))
        for (std::size_t i = 0; i < l->size(); ++i) out.jets.push_back(jet(r, (*l)[i], "jets[" + std::to_string(i) + "]"));
    return out;
}

}  // namespace sp::content
