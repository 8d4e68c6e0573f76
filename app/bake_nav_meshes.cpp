/*
 * Loads each shipped mission in a fresh headless world so that its navigation mesh lands in one
 * folder, then checks and tidies that folder. The target folder is set through
 * bake_nav_meshes_into before the loop and cleared with an empty path once the missions are done
 * or one fails. The keys gathered from the bake then serve twice: each must have its file on disk,
 * and mesh files matching none of them are deleted.
 */
#include "app/bake_nav_meshes.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <system_error>

#include "app/host.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/statics.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_world.h"
#include "mission/mission_start.h"
#include "names/levels.h"

namespace sp::app {

namespace {

// The order shows in error messages, which name a mission by its position here: the practice
// mission is number kLevelCount + 1.
std::vector<game::MissionChoice> shipped_missions() {
    std::vector<game::MissionChoice> all;
    for (int level = 1; level <= game::kLevelCount; ++level) all.push_back(game::MissionChoice::campaign(level));
    all.push_back(game::MissionChoice::practice());
    for (int environment = 0; environment < 2; ++environment)
        all.push_back(game::MissionChoice::team_deathmatch(environment));
    return all;
}

// Meshes an earlier bake left for content that has since changed.
int remove_unasked(const std::filesystem::path& dir, const std::vector<std::uint64_t>& keys) {
    std::vector<std::filesystem::path> keep;
    // File names alone are compared, so it makes no difference how the path to the folder is
    // spelled.
    for (auto key : keys) keep.push_back(nav_mesh_cache_file(dir, key).filename());
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // The prefix guards whatever else lives in the folder: other files are never deleted.
        if (!name.starts_with("navmesh-")) continue;
        if (std::find(keep.begin(), keep.end(), entry.path().filename()) != keep.end()) continue;
        // A file that cannot be deleted is left uncounted and does not fail the bake.
        std::error_code gone;
        if (std::filesystem::remove(entry.path(), gone)) ++removed;
    }
    return removed;
}

}  // namespace

int bake_nav_meshes(const std::filesystem::path& dir, const Options& options, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories returns false for a folder that already exists, so its result says
    // little; this test decides.
    if (!std::filesystem::is_directory(dir, ec)) {
        err << "strikepoint: cannot bake navigation meshes into '" << escape_control(dir.string()) << "': not a folder\n";
        return 1;
    }
    Options o = options;
    o.headless = true;
    o.memory_store = true;
    const int built_before = nav_mesh_builds();
    bake_nav_meshes_into(dir);
    int missions = 0;
    for (const auto& choice : shipped_missions()) {
        // Static state outlives a world, so it is reset before each mission is built.
        Statics::instance().reset_all();
        auto world = make_world(o, false);
        const bool started = game::start_mission(*world, choice);
        // Every mission has a walkable floor: one without a mesh is a broken level, not a bake.
        const NavWorld* nav = NavWorld::of(*world);
        if (!started || !nav || !nav->has_mesh()) {
            err << "strikepoint: " << (started ? "no navigation mesh for mission " : "no mission scene for mission ")
                << missions + 1 << " of the bake\n";
            bake_nav_meshes_into({});
            return 1;
        }
        ++missions;
        world.reset();
    }
    const std::vector<std::uint64_t> keys = nav_mesh_keys_baked();
    bake_nav_meshes_into({});
    Statics::instance().reset_all();
    // Looks for the files themselves, and does so before the removal, so a bake with a missing
    // mesh deletes nothing.
    for (auto key : keys)
        if (!std::filesystem::is_regular_file(nav_mesh_cache_file(dir, key), ec)) {
            err << "strikepoint: the mesh '" << escape_control(nav_mesh_cache_file(dir, key).string()) << "' could not be written\n";
            return 1;
        }
    const int removed = remove_unasked(dir, keys);
    out << fmt::format("baked {} navigation meshes for {} missions into {} ({} built, {} out-of-date removed)\n",
                       keys.size(), missions, dir.string(), nav_mesh_builds() - built_before, removed);
    return 0;
}

std::vector<std::filesystem::path> baked_nav_mesh_folders() {
    std::vector<std::filesystem::path> dirs{content_dir()};
#ifdef SP_BAKED_NAV_MESH_DIR
    // Skips the second entry when both paths are the same, so one folder is not searched twice.
    if (std::filesystem::path built = SP_BAKED_NAV_MESH_DIR; built != dirs.front()) dirs.push_back(built);
#endif
    return dirs;
}

}  // namespace sp::app
