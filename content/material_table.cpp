/*
 * Reads materials.json into recipes, checking the fields, and loads them into the shared
 * MaterialLibrary, where material looks up an index by name. Parsing finishes before the library
 * is touched, and the first bad entry stops it with a MaterialTableError naming the file and the
 * field. Call register_materials before material.
 */
#include "content/material_table.h"

#include <filesystem>

#include "engine/core/data_file.h"
#include "engine/core/paths.h"

namespace sp::content {

using nlohmann::json;

std::vector<MaterialRecipe> parse_material_table(const json& data, const std::string& file) {
    // This always throws, so later lines may rely on the checks before them, as m.value and *whole
    // do below.
    auto fail = [&](const std::string& where, const std::string& what) -> void {
        throw MaterialTableError(file + ": " + where + " " + what);
    };
    if (!data.is_object() || !data.contains("materials") || !data["materials"].is_array())
        fail("field \"materials\"", "must be a list");
    std::vector<MaterialRecipe> out;
    const json& list = data["materials"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& m = list[i];
        std::string at = "materials[" + std::to_string(i) + "]";
        if (!m.is_object()) fail(at, "must be an object");
        MaterialRecipe r;
        if (!m.contains("name") || !m["name"].is_string() || m["name"].get<std::string>().empty())
            fail(at + ".name", "must be a name");
        r.name = m["name"].get<std::string>();
        for (const MaterialRecipe& seen : out)
            if (seen.name == r.name) fail(at + ".name", "repeats \"" + r.name + "\"");
        if (!m.contains("pattern") || !m["pattern"].is_string() || !surface_pattern_from_name(m["pattern"].get<std::string>(), r.pattern))
            fail(at + ".pattern", "must be one of sand, plaster, concrete, brick, metal, wood");
        // A missing seed counts as 1. The upper limit is the largest 32-bit unsigned value, so the
        // cast below loses nothing.
        auto whole = whole_in(m.value("seed", json(1)), 0, 0xffffffffLL);
        if (!whole) fail(at + ".seed", "must be a whole number from 0 to 4294967295");
        r.seed = static_cast<std::uint32_t>(*whole);
        auto number = [&](const char* name, float fallback, double lo, double hi) {
            if (!m.contains(name)) return fallback;
            auto v = number_in(m[name], lo, hi);
            if (!v) fail(at + "." + name, "must be " + range_text(lo, hi));
            return static_cast<float>(*v);
        };
        r.tile_metres = number("tile_metres", r.tile_metres, 0.1, 100.0);
        r.contrast = number("contrast", r.contrast, 0.0, 4.0);
        r.relief = number("relief", r.relief, 0.0, 8.0);
        if (m.contains("accent")) {
            const json& a = m["accent"];
            // Requiring six hex digits after the # means stoul below can neither throw nor stop
            // early.
            bool ok = a.is_string() && a.get<std::string>().size() == 7 && a.get<std::string>()[0] == '#' &&
                      a.get<std::string>().find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!ok) fail(at + ".accent", "must be a colour written #rrggbb");
            unsigned long v = std::stoul(a.get<std::string>().substr(1), nullptr, 16);
            // For #ff8000 the shifts 16, 8 and 0 pick out 255, 128 and 0, stored as 1.0, about
            // 0.502 and 0.0.
            for (int c = 0; c < 3; ++c) r.accent[c] = static_cast<float>((v >> (16 - 8 * c)) & 0xff) / 255.0f;
        }
        out.push_back(r);
    }
    return out;
}

void register_materials() {
    static std::filesystem::path read_from;
    const std::filesystem::path path = content_path("materials.json");
    // Repeat calls for the same path return at once, so edits to the file aren't picked up until
    // the path changes or the program restarts.
    if (path == read_from) return;
    std::vector<MaterialRecipe> recipes;
    try {
        recipes = parse_material_table(parse_data_file(read_data_file(path.string()), path.string()), path.string());
    } catch (const DataFileError& e) {
        throw MaterialTableError(e.what());
    }
    MaterialLibrary& lib = MaterialLibrary::shared();
    lib.clear();
    for (const MaterialRecipe& r : recipes) lib.add(r);
    // Recorded last, so a load that throws is tried again on the next call.
    read_from = path;
}

int material(const char* name) { return MaterialLibrary::shared().index(name); }

}  // namespace sp::content
