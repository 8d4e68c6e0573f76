// A frame of play allocates nothing on the heap once a mission is under way: every level (level
// 18 the largest, level 17's helicopter salvos at length), the completion and game-over panels,
// and a team deathmatch with both squads fighting, the autopilot playing, every frame counted
// through the replaced operator new and Bullet's heap hooks.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_run.h"
#include "app/autopilot/autopilot_tdm.h"
#include "app/host.h"
#include "engine/core/statics.h"
#include "framework/player_controller.h"
#include "mission/mission_start.h"
#include "services/adkit/ad_kits.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/headless_world.h"

namespace sp::app {
namespace {

using testing::frame;

// Counts the allocations of `n` frames and lists the frames that made any; `over` ends play early
// (a failure: the measured stretch must be all play).
template <class Over>
void expect_frames_allocate_nothing(World& w, int n, Over over) {
    struct Allocating { int frame; std::uint64_t made, bullet; };
    std::vector<Allocating> allocating;
    allocating.reserve(n);
    const bool trace = std::getenv("SP_TRACE_FRAME_ALLOCATIONS") != nullptr;
    for (int i = 0; i < n; ++i) {
        ASSERT_FALSE(over()) << "play ended after " << i << " measured frames";
        const std::uint64_t before = sp::testing::allocations(), bullet_before = sp::testing::bullet_allocations();
        if (trace) std::fprintf(stderr, "measured frame %d\n", i);
        sp::testing::trace_allocations(trace);
        frame(w);
        sp::testing::trace_allocations(false);
        const std::uint64_t made = sp::testing::allocations() - before;
        const std::uint64_t bullet = sp::testing::bullet_allocations() - bullet_before;
        if (made || bullet) allocating.push_back({i, made, bullet});
    }
    std::ostringstream list;
    for (auto [f, k, b] : allocating) list << " frame " << f << ": " << k << " (Bullet " << b << ");";
    EXPECT_TRUE(allocating.empty()) << allocating.size() << " frames allocated:" << list.str()
                                    << " (SP_TRACE_FRAME_ALLOCATIONS=1 prints where)";
}

std::size_t banners_up(World& w) {
    auto* ads = w.system<game::adkit::AdKitSystem>();
    return ads ? ads->kits.screen().banners.size() : 0;
}

bool panel_up(World& w, const char* name) {
    const Object* o = w.find_any(name);
    return o && o->shown();
}

World* fresh_world(std::unique_ptr<World>& w) {
    Statics::instance().reset_all();
    Options o;
    o.headless = true;
    o.memory_store = true;
    w = make_world(o);
    return w.get();
}

// A returning player: level 1 was played first and won, so the top banner it leaves up stays over
// play. The completion panel's frames are counted on the way.
void play_level_1_to_its_completion(World& w) {
    ASSERT_TRUE(begin_level(w, 1));
    for (int i = 0; i < 60 * 200 && !level_over(); ++i) frame(w);
    ASSERT_TRUE(level_over());
    for (int i = 0; i < 60 * 2; ++i) frame(w);
    ASSERT_TRUE(panel_up(w, "LevelCompletePanel"));
    SCOPED_TRACE("the completion panel");
    expect_frames_allocate_nothing(w, 60 * 6, [] { return false; });
}

// What appears in a stretch of play comes from what the mission built at its load: the jets'
// missiles from their pools, the shot-down jet's wreck (its bodies joining physics in slots made
// ahead), soldiers' first hits on animators that know the hit trigger, Bullet's blocks from the
// physics layer's free lists.
void expect_level_frames_allocate_nothing(World& w, int level, int frames) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(begin_level(w, level));
    for (int i = 0; i < 600 && !Autopilot::of(w)->started(); ++i) frame(w);
    ASSERT_TRUE(Autopilot::of(w)->started()) << "the briefing was never passed";
    // What is counted is the frames' allocations, not the fight: the player is made hardy enough
    // to last the stretch against soldiers who now come together when they hear him.
    if (auto* player = w.find_component<fw::PlayerController>()) player->maximumHitPoints = player->hitPoints = 1.0e6f;
    // A few seconds of play first: buffers grow to their working size.
    for (int i = 0; i < 180; ++i) frame(w);
    ASSERT_GT(banners_up(w), 0u) << "the top banner is up over play";

    expect_frames_allocate_nothing(w, frames, level_over);
}

void expect_level_frames_allocate_nothing(int level, int frames) {
    std::unique_ptr<World> w;
    play_level_1_to_its_completion(*fresh_world(w));
    expect_level_frames_allocate_nothing(*w, level, frames);
}

TEST(FrameAllocations, SixHundredFramesOfLevel18WithTheAutopilotAllocateNothing) {
    if (!sp::testing::counting_allocations()) GTEST_SKIP() << "this build's sanitizer owns operator new";
    expect_level_frames_allocate_nothing(18, 600);
}

// Two helicopters fly their first salvos in these 1000 frames (from about the 680th): rockets and
// their bursts come from the helicopters' pools.
TEST(FrameAllocations, TheFirstSalvosOfLevel17AllocateNothing) {
    if (!sp::testing::counting_allocations()) GTEST_SKIP() << "this build's sanitizer owns operator new";
    expect_level_frames_allocate_nothing(17, 1000);
}

// Every level in one process, one after another as a player goes on from the completion panel.
TEST(FrameAllocations, FiveSecondsOfEveryLevelAllocateNothing) {
    if (!sp::testing::counting_allocations()) GTEST_SKIP() << "this build's sanitizer owns operator new";
    std::unique_ptr<World> w;
    play_level_1_to_its_completion(*fresh_world(w));
    for (int level = 1; level <= 18; ++level) expect_level_frames_allocate_nothing(*w, level, 300);
}

// A player who does nothing on level 1 is shot down or runs out of time; the game-over panel then
// stays up.
TEST(FrameAllocations, TheGameOverPanelAllocatesNothing) {
    if (!sp::testing::counting_allocations()) GTEST_SKIP() << "this build's sanitizer owns operator new";
    std::unique_ptr<World> w;
    play_level_1_to_its_completion(*fresh_world(w));
    ASSERT_TRUE(begin_level(*w, 1));
    for (int i = 0; i < 600 && !Autopilot::of(*w)->started(); ++i) frame(*w);
    Autopilot::of(*w)->on = false;
    for (int i = 0; i < 60 * 200 && !level_over(); ++i) frame(*w);
    ASSERT_TRUE(level_over());
    for (int i = 0; i < 60 * 2; ++i) frame(*w);
    ASSERT_TRUE(panel_up(*w, "GameOverPanel"));
    expect_frames_allocate_nothing(*w, 60 * 6, [] { return false; });
}

// Both squads fighting, soldiers dying and coming back (the fallen stood up again, never built),
// weapons dropped from a pool, the autopilot playing: 20 s into the match the squads have met; the
// next 30 s are counted.
TEST(FrameAllocations, ThirtySecondsOfTeamDeathmatchAllocateNothing) {
    if (!sp::testing::counting_allocations()) GTEST_SKIP() << "this build's sanitizer owns operator new";
    for (int env : {0, 1}) {
        SCOPED_TRACE("environment " + std::to_string(env));
        Statics::instance().reset_all();
        Options o;
        o.headless = true;
        o.memory_store = true;
        auto w = make_world(o);
        Autopilot::ensure(*w).on = true;
        ASSERT_TRUE(game::start_mission(*w, game::MissionChoice::team_deathmatch(env)));
        for (int i = 0; i < 60 * 20; ++i) frame(*w);
        expect_frames_allocate_nothing(*w, 60 * 30, match_over);
    }
}

}  // namespace
}  // namespace sp::app
