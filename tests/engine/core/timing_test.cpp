/*
 * Steps a TestWorld frame by frame to pin down when delayed work happens: calls scheduled by name,
 * routines, physics steps and scene changes. The first three follow scaled game time, so a time
 * scale of 0 holds them still. Destroying an object also ends its scheduled calls and routines.
 * The last tests need no world and cover resetting registered statics and the bounds of random
 * ranges.
 */
#include <gtest/gtest.h>

#include "engine/core/statics.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

// Leaves evidence the tests can read: rings counts the scheduled calls that ran, and woke gets an
// entry each time the routine resumes.
struct Clock : Component {
    SP_COMPONENT(Clock)
public:
    int rings = 0;
    std::vector<double> woke;
    void Ring() { ++rings; }
    void RingTheLongWayRound() { ++rings; }  // a name too long for a string's own room
    // schedule() finds an operation by the name given here; a name missing from the table is
    // refused and leaves nothing in the schedule.
    static void register_operations(OperationTable& t) {
        SP_OP(t, Clock, Ring);
        SP_OP(t, Clock, RingTheLongWayRound);
    }
    // Adds the game time after the first wait and again after the second, then -1.0, which cannot
    // be mistaken for a time, once the frame's end is reached.
    Routine Waits() {
        co_await seconds(1.0f);
        woke.push_back(world().time().time);
        co_await next_frame();
        woke.push_back(world().time().time);
        co_await end_of_frame();
        woke.push_back(-1.0);
    }
};

struct Timing : ::testing::Test {
    testing::TestWorld w;
    // With frames of 0.1 s a wait can be counted in frames: 0.5 s is five of them at scale 1.
    void SetUp() override { w.dt = 0.1f; }
};

TEST_F(Timing, ScheduledCallRunsAfterGameTimeAndFreezesAtScaleZero) {
    auto& c = w->create("clock").add<Clock>();
    c.schedule("Ring", 0.5f);
    // Three frames make 0.3 s of the 0.5 s wait. The twenty frames at scale 0 add nothing, and the
    // last two bring it to 0.5 s.
    w.frames(3);
    EXPECT_EQ(c.rings, 0);
    w->time().scale = 0.0f;
    w.frames(20);
    EXPECT_EQ(c.rings, 0) << "time scale 0 holds scheduled calls";
    EXPECT_EQ(w->scheduled().size(), 1u);
    w->time().scale = 1.0f;
    w.frames(2);
    EXPECT_EQ(c.rings, 1);
    EXPECT_TRUE(w->scheduled().empty());
}

TEST_F(Timing, ScheduledCallIsDroppedWithItsObjectAndUnknownNamesAreRefused) {
    Object& o = w->create("clock");
    auto& c = o.add<Clock>();
    c.schedule("Ring", 0.2f);
    c.schedule("NoSuchOperation", 0.2f);
    EXPECT_EQ(w->scheduled().size(), 1u);
    w->destroy(o);
    w.frames(5);
    EXPECT_TRUE(w->scheduled().empty());
}

TEST_F(Timing, ScheduledCallsReuseTheirNamesWhateverTheNamesLength) {
    if (!testing::counting_allocations()) GTEST_SKIP() << "this build's sanitizer owns operator new";
    auto& a = w->create("a").add<Clock>();
    auto& b = w->create("b").add<Clock>();
    // Short names first: the strings they leave behind are the ones the long names get.
    a.schedule("Ring", 0.1f);
    b.schedule("Ring", 0.1f);
    // Both short calls must have run by now, so that their used strings are free for the long
    // names.
    w.frames(3);
    ASSERT_EQ(a.rings + b.rings, 2);
    // Built before the count is read, since making a 19-character string may itself allocate.
    const std::string longer = "RingTheLongWayRound";  // as the game names them: made once
    std::uint64_t before = testing::allocations();
    a.schedule(longer, 0.1f);
    b.schedule(longer, 0.1f);
    EXPECT_EQ(testing::allocations() - before, 0u) << "a call's name reached the heap";
    w.frames(3);
    EXPECT_EQ(a.rings + b.rings, 4);
}

TEST_F(Timing, RoutineWaitsGameSecondsThenAFrameThenTheFrameEnd) {
    auto& c = w->create("clock").add<Clock>();
    c.start_routine(c.Waits());
    w->time().scale = 0.0f;
    w.frames(30);
    EXPECT_TRUE(c.woke.empty()) << "game-time waits stand still at scale 0";
    w->time().scale = 1.0f;
    // Ten frames of 0.1 s bring the game clock to 1.0, where the first wait ends. The thirty
    // frames at scale 0 counted for nothing.
    w.frames(10);
    ASSERT_GE(c.woke.size(), 1u);
    EXPECT_NEAR(c.woke[0], 1.0, 1e-6);
    w.frames(1);
    ASSERT_EQ(c.woke.size(), 3u) << "next frame, then the end of that same frame";
    EXPECT_NEAR(c.woke[1], 1.1, 1e-6);
    EXPECT_EQ(w->routine_count(), 0u);
}

TEST_F(Timing, RoutineEndsWithItsObject) {
    Object& o = w->create("clock");
    auto& c = o.add<Clock>();
    c.start_routine(c.Waits());
    EXPECT_EQ(w->routine_count(), 1u);
    w->destroy(o);
    // Twenty frames go well past the routine's one-second wait, when a surviving routine would
    // resume and write to a component that is gone.
    w.frames(20);
    EXPECT_EQ(w->routine_count(), 0u);
}

TEST_F(Timing, PhysicsStepsFollowScaledTime) {
    struct Stepper : Component {
        SP_COMPONENT(Stepper)
    public:
        int steps = 0;
        void on_physics_step() override { ++steps; }
    };
    auto& s = w->create("s").add<Stepper>();
    w.dt = 0.02f;
    // Fifty frames of 0.02 s are one second and give fifty steps, so a step is 0.02 s of game
    // time.
    w.frames(50);
    EXPECT_EQ(s.steps, 50);
    w->time().scale = 0.0f;
    w.frames(50);
    EXPECT_EQ(s.steps, 50);
    w->time().scale = 0.5f;
    w.frames(50);
    // Fifty frames at half speed are 0.5 s, or 25 steps on top of the 50. The margin of one allows
    // for a step falling just either side of the last frame.
    EXPECT_NEAR(s.steps, 75, 1);
}

int scene_builds = 0;

struct Scenes : ::testing::Test {
    testing::TestWorld w;
    // Every test starts with no scenes registered, so each registers its own.
    void SetUp() override {
        SceneRegistry::instance().add(90, "TestA", [](World& world) {
            ++scene_builds;
            world.create("FromA");
        });
        SceneRegistry::instance().add(91, "TestB", [](World& world) { world.create("FromB"); });
    }
};

TEST_F(Scenes, LoadReplacesTheSceneButKeepsMarkedObjects) {
    w->load_scene(90);
    EXPECT_EQ(w->scene_index(), 90);
    Object& keeper = w->create("Keeper");
    keeper.keep_across_loads();
    w->load_scene("TestB");
    EXPECT_EQ(w->find("FromA"), nullptr);
    EXPECT_NE(w->find("FromB"), nullptr);
    // Comparing addresses shows that the very same object survived, so references to it stay good
    // across the load.
    EXPECT_EQ(w->find("Keeper"), &keeper);
    EXPECT_EQ(w->scene_name(), "TestB");
    EXPECT_THROW(w->load_scene(99), std::invalid_argument);
}

TEST_F(Scenes, BetweenFramesAHeldLoadOrDestroyWaitsForTheLastHold) {
    w->load_scene(90);
    Object& doomed = w->create("Doomed");
    // A Ref can be asked whether its object still lives, where a plain reference could not be
    // touched once the object is destroyed.
    Ref<Object> ref(&doomed);
    {
        World::ChangeHold outer(*w);
        {
            World::ChangeHold inner(*w);
            // Both changes are asked for under two holds. The end of the inner one leaves the
            // outer in force, and they take effect when that ends too.
            w->destroy(doomed);
            w->load_scene(91);
        }
        EXPECT_TRUE(ref.alive()) << "an outer hold still runs";
        EXPECT_EQ(w->scene_index(), 90);
    }
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(w->scene_index(), 91);
    w->load_scene(90);
    EXPECT_EQ(w->scene_index(), 90) << "with no hold, between frames, at once";
}

TEST_F(Scenes, AsyncLoadReportsRisingProgressThenDone) {
    w->set_async_load_frames(4);
    auto load = w->load_scene_async(91);
    std::vector<float> progress;
    while (!load->done) {
        w.frames(1);
        progress.push_back(load->progress);
        // Ends the test if the load never reports done, instead of looping for ever.
        ASSERT_LT(progress.size(), 10u);
    }
    EXPECT_EQ(progress.size(), 4u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(w->scene_index(), 91);
}

struct Counters {
    static int kills;
    static bool over;
};
int Counters::kills = 0;
bool Counters::over = false;
// Registers the member under the key "Counters.kills", as the snapshot shows it, with its starting
// value of 0 as the one to restore.
SP_STATIC(Counters, kills);
SP_STATIC(Counters, over);

TEST(Statics, ResetRestoresProcessStartValuesAndSnapshotsReportThem) {
    Counters::kills = 12;
    Counters::over = true;
    auto snap = Statics::instance().snapshot();
    EXPECT_EQ(snap["Counters.kills"], 12);
    EXPECT_EQ(snap["Counters.over"], true);
    Statics::instance().reset_all();
    EXPECT_EQ(Counters::kills, 0);
    EXPECT_FALSE(Counters::over);
}

TEST(RandomRanges, IntegerTopIsExclusiveFloatRangeInclusive) {
    Random r(42);
    bool saw_low = false;
    for (int i = 0; i < 1000; ++i) {
        // The possible results are 3, 4 and 5.
        int v = r.range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        saw_low |= v == 3;
        float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(saw_low);
    // Equal bounds leave no integer below the top, and the answer is then the bound itself.
    EXPECT_EQ(r.range(5, 5), 5);
    Random a(7), b(7);
    EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000)) << "same seed, same run";
}

}  // namespace
}  // namespace sp
