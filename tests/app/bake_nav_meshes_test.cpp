// The build bakes every shipped mission's navigation mesh, and a run finds them there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/bake_nav_meshes.h"
#include "app/host.h"
#include "app/options.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_world.h"
#include "mission/mission_start.h"
#include "names/levels.h"

namespace sp::app {
namespace {

std::vector<game::MissionChoice> every_mission() {
    std::vector<game::MissionChoice> all;
    for (int level = 1; level <= game::kLevelCount; ++level) all.push_back(game::MissionChoice::campaign(level));
    all.push_back(game::MissionChoice::practice());
    all.push_back(game::MissionChoice::team_deathmatch(0));
    all.push_back(game::MissionChoice::team_deathmatch(1));
    return all;
}

// Loads each mission in a fresh headless world, as a new process would; the meshes it built.
int builds_loading_every_mission(const std::vector<std::filesystem::path>& baked) {
    const int before = nav_mesh_builds();
    Options o;
    o.headless = true;
    o.memory_store = true;
    for (const auto& choice : every_mission()) {
        Statics::instance().reset_all();
        auto world = make_world(o, false);
        set_baked_nav_mesh_dirs(baked);
        clear_nav_mesh_cache();
        EXPECT_TRUE(game::start_mission(*world, choice));
        EXPECT_TRUE(NavWorld::of(*world)->has_mesh()) << "mission environment " << choice.environment << " level " << choice.level;
    }
    Statics::instance().reset_all();
    return nav_mesh_builds() - before;
}

TEST(BakeNavMeshes, WritesEveryMissionsMeshRemovesStaleOnesAndNoLoadBuildsAfter) {
    const auto dir = std::filesystem::temp_directory_path() / ("sp_bake_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto stale = nav_mesh_cache_file(dir, 1);
    std::ofstream(stale) << "a mesh of content long gone";
    std::ofstream(dir / "levels.json") << "{}";  // a table beside the meshes is not the bake's to remove

    std::ostringstream out, err;
    ASSERT_EQ(bake_nav_meshes(dir, Options{}, out, err), 0) << err.str();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(dir / "levels.json"));
    int meshes = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().starts_with("navmesh-")) ++meshes;
    EXPECT_GE(meshes, 2) << "the arena and the team deathmatch environments differ";
    EXPECT_NE(out.str().find("baked " + std::to_string(meshes) + " navigation meshes for 21 missions"), std::string::npos)
        << out.str();

    EXPECT_EQ(builds_loading_every_mission({dir}), 0);
    EXPECT_EQ(builds_loading_every_mission({}), static_cast<int>(every_mission().size())) << "without them every load builds";
    std::filesystem::remove_all(dir);
}

// What the build itself baked: a fresh run of any mission builds nothing.
TEST(BakeNavMeshes, TheBuildsOwnBakeServesEveryMission) {
    EXPECT_EQ(builds_loading_every_mission(baked_nav_mesh_folders()), 0);
}

}  // namespace
}  // namespace sp::app
