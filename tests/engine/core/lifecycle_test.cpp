/*
 * Pins when the world calls component hooks and how objects are found, tagged, messaged, moved and
 * destroyed. Small components append to one journal shared by the whole file, and most hook tests
 * compare it as a whole, so a missing, extra or misplaced call fails. The fixture empties the
 * journal before each test, and tests clear it again once their own set-up has written to it.
 * frames() runs whole frames, while update() followed by end_frame() splits one, leaving a gap in
 * which doomed objects can still be inspected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

std::vector<std::string> journal;

class Recorder : public Component {
    SP_COMPONENT(Recorder)
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void on_create() override { journal.push_back(tag_ + ".create"); }
    void on_enable() override { journal.push_back(tag_ + ".enable"); }
    void on_disable() override { journal.push_back(tag_ + ".disable"); }
    void on_start() override { journal.push_back(tag_ + ".start"); }
    void on_frame() override { journal.push_back(tag_ + ".frame"); }
    void on_late_frame() override { journal.push_back(tag_ + ".late"); }
    void on_destroy() override { journal.push_back(tag_ + ".destroy"); }
    void Ping() { journal.push_back(tag_ + ".Ping"); }
    // The cast drops the decimals, so 12.0f is written as 12 and not 12.000000.
    void OnDamage(float v) { journal.push_back(tag_ + ".OnDamage " + std::to_string(static_cast<int>(v))); }
    // send_message finds handlers through this table; a method left out of it does not answer by
    // name.
    static void register_operations(OperationTable& t) {
        SP_OP(t, Recorder, Ping);
        SP_OP(t, Recorder, OnDamage);
    }

private:
    std::string tag_;
};

struct Lifecycle : ::testing::Test {
    testing::TestWorld w;
    void SetUp() override { journal.clear(); }
};

TEST_F(Lifecycle, BuiltSceneCreatesInAdditionOrderThenStartsBeforeFirstFrame) {
    w->begin_build();
    w->create("a").add<Recorder>("a");
    w->create("b").add<Recorder>("b");
    EXPECT_TRUE(journal.empty()) << "creation waits for the end of the build";
    w->end_build();
    // Create and enable run as a pair for one component before the next begins, rather than all
    // creates first.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    journal.clear();
    w.frames(1);
    // Phases are completed across all objects in turn: starts, then frames, then late frames, each
    // in creation order.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "b.start", "a.frame", "b.frame", "a.late", "b.late"}));
}

TEST_F(Lifecycle, HiddenObjectIsCreatedWhenFirstShownAndDisabledWhenHidden) {
    Object& group = w->create("group");
    // Hidden before the soldier exists, so the component is added under an inactive parent and no
    // hook may run yet.
    group.set_active(false);
    Object& soldier = w->create("soldier", &group);
    soldier.add<Recorder>("s");
    w.frames(1);
    EXPECT_TRUE(journal.empty());
    group.set_active(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"s.create", "s.enable"}));
    journal.clear();
    // No frame ran while the group was visible, so start was never called and the journal holds
    // the disable alone.
    group.set_active(false);
    w.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"s.disable"}));
}

TEST_F(Lifecycle, DisabledComponentSkipsFramesButStaysCreated) {
    auto& r = w->create("x").add<Recorder>("x");
    // Outside a build, create and enable have already run inside add(); start has not, and waits
    // until the component is enabled again.
    r.set_enabled(false);
    journal.clear();
    w.frames(2);
    EXPECT_TRUE(journal.empty());
    r.set_enabled(true);
    w.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"x.enable", "x.start", "x.frame", "x.late"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToFrameEndAndEmptiesRefs) {
    Object& o = w->create("victim");
    Ref<Recorder> ref(&o.add<Recorder>("v"));
    Ref<Object> oref(&o);
    w.frames(1);
    journal.clear();
    struct Killer : Component {
        SP_COMPONENT(Killer)
    public:
        Object* target = nullptr;
        void on_frame() override {
            // The target is dropped after the call, since the pointer dangles once the frame ends.
            if (target) { world().destroy(*target); target = nullptr; }
        }
    };
    auto& k = w->create("killer").add<Killer>();
    k.target = &o;
    // Runs the frame without its end, which is where doomed objects are freed.
    w->update(w.dt);
    EXPECT_TRUE(ref.alive()) << "still there until the frame ends";
    EXPECT_EQ(w->find("victim"), nullptr) << "but no longer found";
    w->end_frame();
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(oref.alive());
    // Checks the last entry, so destroy must be the final hook the component gets.
    EXPECT_EQ(journal.back(), "v.destroy");
}

// Writes its object's name when destroyed and can doom another object from inside that hook, while
// the world is already working through its doomed list.
class Doomer : public Component {
    SP_COMPONENT(Doomer)
public:
    Object* target = nullptr;
    void on_destroy() override {
        journal.push_back(object().name() + ".destroy");
        if (target) world().destroy(*target);
    }
};

TEST_F(Lifecycle, DestroysTakeTheOldestRootFirstAndWhatTheirHooksDoomOnTheWay) {
    Object& a = w->create("a");
    a.add<Doomer>();
    Object& c = w->create("c");
    Object& c1 = w->create("c1", &c);
    c1.add<Doomer>();
    Object& moved = w->create("moved", &c);
    moved.add<Doomer>();
    Object& d = w->create("d");
    d.add<Doomer>();
    Object& keep = w->create("keep");
    // d is not doomed by the test itself; c's destroy hook does it during the frame's end.
    c.add<Doomer>().target = &d;
    w.frames(1);
    journal.clear();

    // Doomed newest first, inside a frame; a doomed child then leaves for a parent that stays.
    w->update(w.dt);
    w->destroy(c);
    w->destroy(a);
    // Moving to a live parent does not save an object that was doomed together with its old one.
    moved.set_parent(&keep);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    w->end_frame();
    // a is older than c, so it goes first although doomed second. Within c the child precedes its
    // parent. moved is no longer under c and follows as a root of its own, and d, doomed by c's
    // hook on the way, is still destroyed in the same pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.destroy", "c1.destroy", "c.destroy", "moved.destroy", "d.destroy"}));
    EXPECT_EQ(w->find_any("keep"), &keep);
    // The freed child must also be gone from its new parent's list.
    EXPECT_TRUE(keep.children().empty());
}

TEST_F(Lifecycle, MessagesReachEveryAnsweringComponentAndNobodyAnsweringIsFine) {
    Object& o = w->create("target");
    o.add<Recorder>("one");
    o.add<Recorder>("two");
    journal.clear();
    // The result counts the components that answered, here both on the same object.
    EXPECT_EQ(o.send_message("OnDamage", 12.0f), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"one.OnDamage 12", "two.OnDamage 12"}));
    EXPECT_EQ(o.send_message("OnHealthCalc"), 0);
    EXPECT_EQ(w->create("empty").send_message("OnDamage", 1.0f), 0);
}

TEST_F(Lifecycle, FindByNameTagAndPathSkipsHidden) {
    Object& root = w->create("Root");
    Object& child = w->create("Child", &root);
    child.set_tag("Player");
    EXPECT_EQ(w->find("Root/Child"), &child);
    EXPECT_EQ(w->find_with_tag("Player"), &child);
    // Hiding the parent is enough: the child's own flag is untouched, yet find() and
    // find_with_tag() skip it while find_any() still sees it.
    root.set_active(false);
    EXPECT_EQ(w->find("Child"), nullptr);
    EXPECT_EQ(w->find_any("Child"), &child);
    EXPECT_EQ(w->find_with_tag("Player"), nullptr);
}

// The tag index follows tags as they change, keeps creation order (the order searches break ties
// by), and drops destroyed objects, whether the tag was asked for before or after the changes.
TEST_F(Lifecycle, TaggedObjectsFollowRetagsInCreationOrder) {
    auto names = [&](const std::string& tag) {
        std::vector<std::string> out;
        w->for_each_with_tag(tag, [&](Object& o) { out.push_back(o.name()); });
        return out;
    };
    Object& a = w->create("a");
    Object& b = w->create("b");
    b.set_tag("Foe");
    EXPECT_EQ(names("Foe"), (std::vector<std::string>{"b"}));  // built on this first ask
    Object& c = w->create("c");
    c.set_tag("Foe");
    a.set_tag("Foe");  // the oldest object comes in last yet is listed first
    EXPECT_EQ(names("Foe"), (std::vector<std::string>{"a", "b", "c"}));
    // By now a, b and c all carry Foe, so a different tag lists nobody.
    EXPECT_EQ(names("Untagged"), std::vector<std::string>{});
    b.set_tag("DeadFoe");
    EXPECT_EQ(names("Foe"), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(names("DeadFoe"), (std::vector<std::string>{"b"}));
    // Hidden objects are skipped but keep their tag: c is listed again further down once shown,
    // without being tagged anew.
    c.set_active(false);
    EXPECT_EQ(names("Foe"), (std::vector<std::string>{"a"}));
    w->destroy(a);
    EXPECT_EQ(names("Foe"), std::vector<std::string>{});  // at once, before the frame frees it
    w.frames(1);
    Object& d = w->create("d");
    d.set_tag("Foe");
    c.set_active(true);
    // c was created before d, so it comes first although it came back after d was tagged.
    EXPECT_EQ(names("Foe"), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(w->find_all_with_tag("Foe"), (std::vector<Object*>{&c, &d}));
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndPlayGoesOn) {
    struct Thrower : Component {
        SP_COMPONENT(Thrower)
    public:
        void on_frame() override { throw std::runtime_error("boom"); }
    };
    w->create("bad").add<Thrower>();
    w->create("good").add<Recorder>("g");
    journal.clear();
    w.frames(1);
    // The recorder was created after the thrower, so its frame hook comes later in the same pass
    // and proves the pass was not cut short.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "g.frame"), journal.end());
    auto lines = log::peek_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("boom"), std::string::npos);
}

// Classes that leave frame hooks to the base: the world stops visiting them for those hooks,
// while a subclass that fills one in, and components met later, keep their turn in creation order.
class Quiet : public Component {
    SP_COMPONENT(Quiet)
};
class LoudQuiet : public Quiet {
    SP_COMPONENT(LoudQuiet)
public:
    void on_start() override { journal.push_back("loud.start"); }
    void on_physics_step() override { journal.push_back("loud.physics"); }
};
class LateOnly : public Component {
    SP_COMPONENT(LateOnly)
public:
    void on_late_frame() override { journal.push_back(name() + ".late"); }
};

TEST_F(Lifecycle, HooksLeftEmptyAreSkippedWithoutChangingWhoRunsOrTheOrder) {
    w->create("q").add<Quiet>();
    w->create("a").add<Recorder>("a");
    w->create("l1").add<LateOnly>();
    // The first frame gets the starts out of the way and runs the empty hooks once, so the second
    // shows the steady state.
    w.frames(1);
    journal.clear();
    w.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.frame", "a.late", "l1.late"}));

    // A subclass of a quiet class runs its own hooks; a late-only object gains a recorder
    // (an older object's component goes before newer objects' ones); a hidden one comes back.
    Object& hidden = w->create("h");
    hidden.add<Recorder>("h");
    // Hidden before any frame, so its start is still owed and appears when it is shown again
    // below.
    hidden.set_active(false);
    w->create("loud").add<LoudQuiet>();
    w.get("l1").add<Recorder>("l1r");
    journal.clear();
    w.seconds(0.02f);  // one physics step
    // l1 is older than loud, so its new recorder starts first. Physics comes before the frame
    // hooks. Among late hooks, objects go by age and components of one object by order of
    // addition, hence l1.late before l1r.late.
    EXPECT_EQ(journal, (std::vector<std::string>{"l1r.start", "loud.start", "loud.physics", "a.frame", "l1r.frame", "a.late",
                                                 "l1.late", "l1r.late"}));
    hidden.set_active(true);
    w.get("a").set_active(false);
    journal.clear();
    w.frames(1);
    // h was created after l1 but before loud, and takes that place even though it joined in late.
    EXPECT_EQ(journal, (std::vector<std::string>{"h.start", "loud.physics", "l1r.frame", "h.frame", "l1.late", "l1r.late",
                                                 "h.late"}));
}

TEST_F(Lifecycle, TransformTreeComposesAndEulerRoundTrips) {
    Object& parent = w->create("p");
    parent.set_position({10, 0, 0});
    parent.set_euler({0, 90, 0});
    Object& child = w->create("c", &parent);
    child.set_local_position({0, 0, 1});
    glm::vec3 p = child.position();
    // The yaw turns the child's local +Z offset into +X, so it sits at 10 + 1 = 11.
    EXPECT_NEAR(p.x, 11.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_NEAR(parent.forward().x, 1.0f, 1e-4f) << "yaw +90 turns forward toward +X";
    // 350 and 200 must come back as given, so euler() answers in 0 to 360 rather than as -10 or
    // -160.
    for (glm::vec3 e : {glm::vec3(30, 45, 10), glm::vec3(350, 200, 0), glm::vec3(0, 0, 0)}) {
        Object& o = w->create("e");
        o.set_euler(e);
        glm::vec3 back = o.euler();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-2f) << i;
    }
    child.set_parent(nullptr);
    EXPECT_NEAR(child.position().x, 11.0f, 1e-4f) << "unparenting keeps the world position";
}

TEST_F(Lifecycle, WorldTransformsFollowEveryChangeAbove) {
    // Positions are kept between moves; each kind of change above must reach the grandchild.
    Object& root = w->create("root");
    Object& mid = w->create("mid", &root);
    Object& leaf = w->create("leaf", &mid);
    mid.set_local_position({0, 0, 1});
    leaf.set_local_position({0, 0, 1});
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    // Reads the position before the first move, so a kept value exists that the changes below must
    // replace.
    EXPECT_TRUE(near(leaf.position(), {0, 0, 2}));
    root.set_position({5, 0, 0});
    EXPECT_TRUE(near(leaf.position(), {5, 0, 2}));
    root.set_euler({0, 90, 0});
    // The leaf is 2 units along the root's forward, which now points to +X: 5 + 2 = 7.
    EXPECT_TRUE(near(leaf.position(), {7, 0, 0}));
    EXPECT_NEAR(leaf.forward().x, 1.0f, 1e-4f);
    EXPECT_TRUE(near(leaf.inverse_transform_point({7, 0, 0}), {0, 0, 0}));
    root.set_local_scale({2, 2, 2});
    // Scale 2 doubles both unit offsets, giving 5 + 4 = 9.
    EXPECT_TRUE(near(leaf.position(), {9, 0, 0}));
    Object& other = w->create("other");
    other.set_position({0, 10, 0});
    // With false the local offset is kept instead of the world position, so mid leaves the old
    // root's turn and scale behind and sits at (0, 10, 1).
    mid.set_parent(&other, false);
    EXPECT_TRUE(near(leaf.position(), {0, 10, 2}));
    leaf.set_position({1, 1, 1});
    // Setting a world position stores it relative to mid: (1, 1, 1) less (0, 10, 1).
    EXPECT_TRUE(near(leaf.local_position(), {1, -9, 0}));
    other.set_position({0, 20, 0});
    EXPECT_TRUE(near(leaf.position(), {1, 11, 1}));
}

}  // namespace
}  // namespace sp
