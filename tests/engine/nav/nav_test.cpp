/*
 * Runs agents over meshes built from box colliders, and checks how built meshes are stored on disk
 * and read back. The agent tests lay out slabs in a small world, build the mesh from the walkable
 * ones, give agents destinations and step frames, then compare where the agents stand. The disk
 * tests skip the world: they hand triangles straight to the cached loader and count how many
 * builds each load took. Those tests redirect process-wide folders and clear the in-memory cache,
 * so their setup and teardown must run in pairs. Logged lines are evidence in both halves, which
 * makes it matter when the log is cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/install.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

// A 20 x 20 walkable floor at y 0 with a 12 m wall across its middle (x -6..6, z -0.5..0.5).
struct Nav : ::testing::Test {
    testing::TestWorld w;
    // Members are initialised in declaration order, so the world has to stay above this line:
    // installing navigation needs it already built.
    NavWorld& nav = install_navigation(*w);

    // The position is the box's centre: a floor 1 m thick placed at y -0.5 has its top at y 0, and
    // a wall 2 m high placed at y 1 stands on it.
    Object& slab(const char* name, const glm::vec3& at, const glm::vec3& size, bool walkable) {
        Object& o = w->create(name);
        o.set_position(at);
        o.add<BoxCollider>(size);
        // Only slabs given a surface count as ground; the others keep their collider and act as
        // obstacles.
        if (walkable) o.add<NavSurface>();
        return o;
    }
    void floor_with_wall() {
        slab("floor", {0, -0.5f, 0}, {20, 1, 20}, true);
        slab("wall", {0, 1, 0}, {12, 2, 1}, false);
    }
    NavAgent& agent(const glm::vec3& at) {
        // The name matters, since log_lines_about("walker") finds an agent's complaints by it.
        Object& o = w->create("walker");
        o.set_position(at);
        return o.add<NavAgent>(3.5f);
    }
    int log_lines_about(const std::string& who) {
        // Peeking leaves the lines in the log, so the count covers everything since the log was
        // last cleared, not since the last call.
        auto lines = log::peek_lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.find(who) != std::string::npos; }));
    }
};

TEST_F(Nav, AgentWalksAroundTheWallToItsDestination) {
    floor_with_wall();
    ASSERT_TRUE(nav.build(*w));
    NavAgent& a = agent({0, 0, -5});
    ASSERT_TRUE(a.on_mesh());
    ASSERT_TRUE(a.set_destination({0, 0, 5}));
    float widest = 0.0f;
    bool went_through = false;
    // Ends early once the path is used up; the cap of 600 frames keeps an agent that never arrives
    // from hanging the test, and the distance checks below then fail.
    for (int i = 0; i < 60 * 10 && a.has_path(); ++i) {
        w.frames(1);
        glm::vec3 p = a.object().position();
        // Start and goal both have x 0, so a straight walk would leave this near 0. Passing 6
        // takes a detour round a wall end.
        widest = std::max(widest, std::abs(p.x));
        if (std::abs(p.x) < 6.0f && std::abs(p.z) < 0.5f) went_through = true;
    }
    glm::vec3 end = a.object().position();
    // Height is left out here because it has its own, looser tolerance on the next check.
    EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(0, 5)), 0.3f);
    EXPECT_NEAR(end.y, 0.0f, 0.25f) << "on the floor";
    EXPECT_GT(widest, 6.0f) << "it went round an end of the wall";
    EXPECT_FALSE(went_through);
    EXPECT_LT(a.remaining_distance(), 0.3f);
}

TEST_F(Nav, StopHoldsTheAgentAndResumeCarriesOn) {
    floor_with_wall();
    nav.build(*w);
    NavAgent& a = agent({-8, 0, -5});
    // This line at z -5 runs clear of the wall, so any halt comes from stop() and not from an
    // obstacle.
    a.set_destination({8, 0, -5});
    w.seconds(1.0f);
    a.stop();
    glm::vec3 held = a.object().position();
    w.seconds(2.0f);
    EXPECT_LT(glm::distance(held, a.object().position()), 0.05f);
    // Stopping keeps the goal, which is why resume() needs no new destination.
    EXPECT_TRUE(a.destination().has_value());
    a.resume();
    w.seconds(6.0f);
    EXPECT_LT(glm::distance(a.object().position(), glm::vec3(8, 0, -5)), 0.3f);

    // Disabled, it does not move; moved by hand, it walks on from where it was put.
    a.set_enabled(false);
    a.object().set_position({-8, 0, -5});
    a.set_destination({0, 0, -8});
    w.seconds(1.0f);
    EXPECT_LT(glm::distance(a.object().position(), glm::vec3(-8, 0, -5)), 1e-4f);
    a.set_enabled(true);
    // The destination is given again after enabling, so the walk below does not depend on whether
    // one given while disabled is remembered.
    a.set_destination({0, 0, -8});
    w.seconds(4.0f);
    EXPECT_LT(glm::distance(a.object().position(), glm::vec3(0, 0, -8)), 0.3f);
}

TEST_F(Nav, TurningAnAgentByHandKeepsItsPaceWhileMovingItReplacesIt) {
    slab("floor", {0, -0.5f, 0}, {20, 1, 20}, true);
    nav.build(*w);
    NavAgent& left = agent({-8, 0, -4});
    NavAgent& right = agent({-8, 0, 4});
    left.set_destination({8, 0, -4});
    right.set_destination({8, 0, 4});
    for (int i = 0; i < 90; ++i) {
        // As a soldier turning to face its target does, every frame.
        right.object().set_rotation(glm::angleAxis(0.1f * i, glm::vec3(0, 1, 0)));
        w.frames(1);
    }
    // Both started at x -8, so adding 8 gives the metres walked.
    float walked_left = left.object().position().x + 8.0f;
    float walked_right = right.object().position().x + 8.0f;
    EXPECT_GT(walked_left, 3.0f);
    EXPECT_NEAR(walked_right, walked_left, 0.05f) << "turning must not restart the agent";

    right.object().set_position({-8, 0, 4});  // a move by hand still takes the agent along
    w.frames(1);
    // The agent had walked more than 3 m, to beyond x -5. Being still below -7.5 a frame later
    // shows that the move by hand was not overwritten by the agent's earlier place.
    EXPECT_LT(right.object().position().x, -7.5f);
    w.seconds(3.0f);
    EXPECT_GT(right.object().position().x, -4.0f) << "and it walks on from there";
}

TEST_F(Nav, TimeScaleZeroFreezesAgents) {
    floor_with_wall();
    nav.build(*w);
    NavAgent& a = agent({-8, 0, -5});
    a.set_destination({8, 0, -5});
    glm::vec3 start = a.object().position();
    // The frames still run at scale 0, so this checks that agents follow scaled time and not the
    // number of frames.
    w->time().scale = 0.0f;
    w.seconds(1.0f);
    EXPECT_LT(glm::distance(a.object().position(), start), 1e-4f);
    w->time().scale = 1.0f;
    w.seconds(1.0f);
    EXPECT_GT(glm::distance(a.object().position(), start), 1.0f);
}

TEST_F(Nav, UnreachableOrMissingDestinationsLeaveTheAgentAndLogOnce) {
    // Two floors with a 3 m gap: the far one cannot be reached.
    slab("near floor", {0, -0.5f, 0}, {10, 1, 10}, true);
    // The near floor spans x -5 to 5 and this one x 8 to 18, which leaves the gap between them.
    slab("far floor", {13, -0.5f, 0}, {10, 1, 10}, true);
    nav.build(*w);
    NavAgent& a = agent({0, 0, 0});
    struct Case { glm::vec3 goal; };
    // Three ways to fail: a point on the far floor with no way across, a point beyond both floors,
    // and a point 30 m up in the air.
    for (Case c : {Case{{13, 0, 0}}, Case{{0, 0, 40}}, Case{{0, 30, 0}}}) {
        // Cleared for each case, so the single line expected below belongs to this goal alone.
        log::clear_lines();
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(a.set_destination(c.goal));
        w.seconds(1.0f);
        EXPECT_LT(glm::length(a.object().position()), 0.05f) << "stayed put";
        EXPECT_EQ(log_lines_about("walker"), 1) << "one line however often it is asked";
        EXPECT_TRUE(a.set_destination({2, 0, 2})) << "a good destination clears the complaint";
        // No frame runs between these two calls, so the agent has not moved and is now sent to
        // where it already stands. The next case starts from the origin again.
        EXPECT_TRUE(a.set_destination({0, 0, 0}));
    }
    EXPECT_TRUE(nav.reachable({0, 0, 0}, {3, 0, 3}));
    EXPECT_FALSE(nav.reachable({0, 0, 0}, {13, 0, 0}));
}

TEST_F(Nav, NoWalkableGeometryMeansNoMeshAndAgentsStay) {
    // A collider alone, with no surface on it, gives the build nothing to walk on.
    slab("wall", {0, 1, 0}, {12, 2, 1}, false);
    EXPECT_FALSE(nav.build(*w));
    EXPECT_FALSE(nav.has_mesh());
    NavAgent& a = agent({0, 0, -5});
    EXPECT_FALSE(a.set_destination({0, 0, 5}));
    EXPECT_FALSE(a.set_destination({0, 0, 5}));
    w.seconds(1.0f);
    // Compared exactly: without a mesh the agent must not be nudged at all, not even snapped in
    // height.
    EXPECT_EQ(a.object().position(), glm::vec3(0, 0, -5));
    EXPECT_EQ(log_lines_about("walker"), 1);
    EXPECT_FALSE(a.nearest_point_on_mesh({0, 0, 0}).has_value());
}

TEST_F(Nav, NearestPointOnMeshSnapsToTheFloorAndOutOfObstacles) {
    floor_with_wall();
    nav.build(*w);
    auto above = nav.nearest_point({3, 1.5f, 5});
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->y, 0.0f, 0.25f);
    EXPECT_NEAR(above->x, 3.0f, 0.05f);
    // This point lies inside the wall, whose face is at z 0.5. The result must be at least 0.8
    // from the middle on either side.
    auto in_wall = nav.nearest_point({2, 0, 0.1f});
    ASSERT_TRUE(in_wall);
    EXPECT_GE(std::abs(in_wall->z), 0.5f + 0.3f) << "kept an agent's radius off the wall";
    // The floor ends at z 10, so this point is 30 m past it, too far to be snapped back.
    EXPECT_FALSE(nav.nearest_point({0, 0, 40}));
}

TEST_F(Nav, SceneLoadBuildsTheMeshAndPlacesAgentsBuiltWithIt) {
    // The build function never calls nav.build, and it sets the destination while no mesh exists.
    // Loading the scene has to build the mesh and then take up the waiting request.
    SceneRegistry::instance().add(92, "nav-test-scene", [](World& world) {
        Object& floor = world.create("floor");
        floor.set_position({0, -0.5f, 0});
        floor.add<BoxCollider>(glm::vec3(20, 1, 20));
        floor.add<NavSurface>();
        Object& walker = world.create("walker");
        walker.set_position({0, 0, 0});
        walker.add<NavAgent>().set_destination({5, 0, 0});
    });
    w->load_scene(92);
    EXPECT_TRUE(nav.has_mesh());
    w.seconds(3.0f);
    EXPECT_LT(glm::distance(w->find("walker")->position(), glm::vec3(5, 0, 0)), 0.3f)
        << "the destination given during the build is walked to once the mesh exists";
}

// Standing agents left out of the crowd's update must end every frame exactly where a crowd
// that works out every agent puts them: a walker passing by, or put by hand against one who stands still, a pair
// standing too close (pushed apart), one alone, one halted again and again, one moved by hand.
TEST_F(Nav, AgentsLeftOutWhileStillEndEveryFrameWhereTheFullCrowdPutsThem) {
    // Plays one fixed script in a world of its own, so nothing carries over between the two runs
    // and the resting switch is their only difference. Returns the positions of all five agents,
    // frame after frame, and reports the fewest and most agents updated in a frame.
    auto play = [this](bool rest, int* fewest_updated, int* most_updated) {
        testing::TestWorld tw;
        NavWorld& n = install_navigation(*tw);
        n.rest_still_agents = rest;
        auto slab_in = [&](const glm::vec3& at, const glm::vec3& size, bool walkable) {
            Object& o = tw->create("slab");
            o.set_position(at);
            o.add<BoxCollider>(size);
            if (walkable) o.add<NavSurface>();
        };
        slab_in({0, -0.5f, 0}, {20, 1, 20}, true);
        slab_in({0, 1, 0}, {12, 2, 1}, false);
        n.build(*tw);
        std::vector<NavAgent*> all;
        // In order: one alone, a pair 0.4 m apart, one in the walker's way, and the walker. The
        // script below picks agents by this order, and the walker must stay last for back() to
        // find it.
        for (glm::vec3 at : {glm::vec3(8, 0, 8), glm::vec3(-3, 0, 6), glm::vec3(-2.6f, 0, 6), glm::vec3(5, 0, -5), glm::vec3(-8, 0, -5)}) {
            Object& o = tw->create("agent");
            o.set_position(at);
            all.push_back(&o.add<NavAgent>(3.5f));
        }
        NavAgent& walker = *all.back();
        walker.set_destination({5, 0, -5});  // into the one standing there
        std::vector<glm::vec3> track;
        *fewest_updated = 99;
        *most_updated = 0;
        for (int frame = 0; frame < 60 * 14; ++frame) {
            if (frame == 60 * 6) walker.set_destination({-2.8f, 0, 6.0f});  // between the pair
            if (frame == 60 * 10) walker.stop();
            // Sets the halted walker down 0.6 m from the standing agent, so closeness comes about
            // without anyone having walked there.
            if (frame == 60 * 11) walker.object().set_position(all[3]->object().position() + glm::vec3(0.6f, 0, 0));
            if (frame % 15 == 0) all[3]->stop();  // as an idle brain halts its legs each think
            if (frame == 60 * 12) all[0]->object().set_position({7, 0, 8});
            tw.frames(1);
            *fewest_updated = std::min(*fewest_updated, n.agents_updated());
            *most_updated = std::max(*most_updated, n.agents_updated());
            // Five entries are added per frame, in the order of the list, and the comparison below
            // relies on that layout.
            for (NavAgent* a : all) track.push_back(a->object().position());
        }
        return track;
    };
    int fewest = 0, most = 0, unused = 0;
    // The counts of the full run are not looked at, so both pointers may share one variable.
    const std::vector<glm::vec3> full = play(false, &unused, &unused);
    const std::vector<glm::vec3> resting = play(true, &fewest, &most);
    ASSERT_EQ(full.size(), resting.size());
    // Entry i belongs to agent i % 5 at frame i / 5: entry 1234 is agent 4, the walker, at frame
    // 246. The assert stops at the first mismatch, which names the frame where the runs part.
    for (std::size_t i = 0; i < full.size(); ++i)
        ASSERT_EQ(full[i], resting[i]) << "agent " << i % 5 << " at frame " << i / 5;
    EXPECT_LE(fewest, 1) << "the still ones were left out";
    EXPECT_EQ(most, 5) << "and all came back while the walker went by";
}

// Avoidance is left off for an agent with nobody near; two walking head-on still step round
// each other and both arrive.
TEST_F(Nav, AgentsMeetingHeadOnStepRoundEachOther) {
    slab("floor", {0, -0.5f, 0}, {20, 1, 20}, true);
    nav.build(*w);
    // Both walk the line z 0 in opposite directions, so they must meet and neither can arrive
    // without stepping aside.
    NavAgent& east = agent({-8, 0, 0});
    NavAgent& west = agent({8, 0, 0});
    east.set_destination({8, 0, 0});
    west.set_destination({-8, 0, 0});
    w.seconds(9.0f);
    EXPECT_LT(glm::distance(east.object().position(), glm::vec3(8, 0, 0)), 0.3f);
    EXPECT_LT(glm::distance(west.object().position(), glm::vec3(-8, 0, 0)), 0.3f);
}

// A square floor of two walkable triangles facing up, `half` metres each way.
NavGeometry floor_geometry(float half) {
    NavGeometry g;
    // Three corners make a triangle, and walkable has one entry for each. The corner order makes
    // both face up, so swapping two corners would turn a triangle over.
    g.corners = {{-half, 0, -half}, {half, 0, half}, {half, 0, -half}, {-half, 0, -half}, {-half, 0, half}, {half, 0, half}};
    g.walkable = {true, true};
    return g;
}

struct NavMeshDisk : ::testing::Test {
    // The process id in the name keeps test processes running side by side out of each other's
    // folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sp_navcache_" + std::to_string(getpid()));
    NavBuildSettings settings;
    std::filesystem::path baked = dir.string() + "_baked";
    // Read when the fixture is constructed, before SetUp empties the list, so that TearDown can
    // put the original folders back.
    std::vector<std::filesystem::path> shipped = baked_nav_mesh_dirs();
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::remove_all(baked);
        set_nav_mesh_cache_dir(dir);
        set_baked_nav_mesh_dirs({});
        clear_nav_mesh_cache();
        log::clear_lines();
    }
    void TearDown() override {
        // Baking is switched off here too, because a failed assert can leave a test before its own
        // call does it.
        bake_nav_meshes_into({});
        set_nav_mesh_cache_dir({});
        set_baked_nav_mesh_dirs(shipped);
        clear_nav_mesh_cache();
        std::filesystem::remove_all(dir);
        std::filesystem::remove_all(baked);
    }
    // A load as a new process makes it: nothing kept in memory. Returns the builds it took.
    int load(const NavGeometry& g) {
        // With memory emptied, the mesh can come only from a file or from a new build.
        clear_nav_mesh_cache();
        // The counter is a running total, so only the difference across the call tells what this
        // load cost.
        const int before = nav_mesh_builds();
        std::string error;
        EXPECT_TRUE(cached_nav_mesh(g, settings, error)) << error;
        return nav_mesh_builds() - before;
    }
    int warnings() {
        // Takes the lines out of the log, so each call counts only the warnings since the one
        // before. The tests below rely on this when they expect 1 time after time.
        auto lines = log::take_lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("damaged") != std::string::npos; }));
    }
};

TEST_F(NavMeshDisk, AMeshBuiltOnceIsReadBackByLaterRunsAndAChangedInputBuildsAnew) {
    const NavGeometry floor = floor_geometry(10);
    EXPECT_EQ(load(floor), 1);
    const auto file = nav_mesh_cache_file(dir, nav_mesh_key(floor, settings));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(load(floor), 0) << "read from its file";
    EXPECT_EQ(load(floor_geometry(12)), 1) << "other content, another key";
    EXPECT_EQ(load(floor_geometry(12)), 0);
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        ++files;
        EXPECT_EQ(e.path().extension(), ".bin") << "no temporary file left: " << e.path();
    }
    EXPECT_EQ(files, 2u);
    EXPECT_EQ(warnings(), 0);
}

TEST_F(NavMeshDisk, ADamagedFileIsIgnoredWithAWarningAndReplaced) {
    const NavGeometry floor = floor_geometry(10);
    ASSERT_EQ(load(floor), 1);
    const auto file = nav_mesh_cache_file(dir, nav_mesh_key(floor, settings));
    // Size of the good file, used to aim the damage and later to check that the replacement is
    // complete.
    const auto size = std::filesystem::file_size(file);
    struct Damage {
        const char* what;
        std::function<void()> apply;
    };
    const Damage damages[] = {
        {"a flipped byte", [&] {
             // Opening for reading as well as writing keeps the rest of the file; writing alone
             // would empty it. One byte changes and the length stays the same, so the size cannot
             // give this damage away.
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(size - 10));
             f.put('\x5a');
         }},
        {"cut short", [&] { std::filesystem::resize_file(file, size / 2); }},
        {"empty", [&] { std::ofstream(file, std::ios::trunc); }},
        {"another file's bytes", [&] { std::ofstream(file, std::ios::trunc) << "not a mesh at all"; }},
    };
    // Each round needs a good file to damage, and gets it from the rebuild in the round before.
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        d.apply();
        EXPECT_EQ(load(floor), 1) << "built again";
        EXPECT_EQ(warnings(), 1);
        EXPECT_EQ(load(floor), 0) << "the file was replaced whole";
        EXPECT_EQ(std::filesystem::file_size(file), size);
    }
}

// Meshes baked into a folder of their own, as the build does.
TEST_F(NavMeshDisk, ABakedMeshIsReadBeforeTheCacheAndADamagedOneFallsBackToTheCache) {
    const NavGeometry floor = floor_geometry(10);
    bake_nav_meshes_into(baked);
    EXPECT_EQ(load(floor), 1) << "a bake builds";
    EXPECT_EQ(load(floor), 1) << "even when the folder already holds the mesh";
    const auto key = nav_mesh_key(floor, settings);
    // Two builds of the same input leave one key in the list.
    EXPECT_EQ(nav_mesh_keys_baked(), std::vector<std::uint64_t>{key});
    bake_nav_meshes_into({});
    const auto file = nav_mesh_cache_file(baked, key);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(dir)) << "a bake leaves the cache folder alone";

    set_baked_nav_mesh_dirs({dir.string() + "_missing", baked});
    EXPECT_EQ(load(floor), 0) << "read from the baked folder; a missing folder is passed over";
    EXPECT_FALSE(std::filesystem::exists(dir)) << "nothing built, so nothing cached";
    EXPECT_EQ(warnings(), 0);

    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size - 1);
    EXPECT_EQ(load(floor), 1) << "a baked file cut short is built again";
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(std::filesystem::file_size(file), size - 1) << "the baked folder is never written";
    EXPECT_EQ(load(floor), 0) << "the rebuilt mesh is read from the cache";
    // Baked folders are tried first on every load, so the cut file is met again, and warned about
    // again, even though the cache then serves the mesh.
    EXPECT_EQ(warnings(), 1) << "the damaged baked file is still passed over with a warning";

    // A file under this key that holds another input's mesh (a stale bake) is not used either.
    const NavGeometry other = floor_geometry(12);
    bake_nav_meshes_into(baked);
    load(other);
    bake_nav_meshes_into({});
    // Without this the cache would still serve the floor's mesh, and no build would be seen.
    std::filesystem::remove_all(dir);
    // Replaces the cut file with an intact one made for the 12 m floor. Its bytes are whole, so it
    // can be turned down only because its content does not belong to this key.
    std::filesystem::rename(nav_mesh_cache_file(baked, nav_mesh_key(other, settings)), file);
    EXPECT_EQ(load(floor), 1);
    EXPECT_EQ(warnings(), 1);
}

}  // namespace
}  // namespace sp
