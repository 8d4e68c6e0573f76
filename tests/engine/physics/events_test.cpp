/*
 * Runs small physics layouts for a counted number of fixed steps and checks which trigger and
 * contact callbacks arrive, on which object, and how ignored pairs and the layer matrix stop them.
 * Where events matter, an EventLog on an object turns each callback into a string such as
 * "enter:probe", so a test can compare whole sequences and counts. Where passing through matters,
 * the resting height of a dropped body is the evidence. Layers, ignores and triggers are set
 * before the steps that should feel them, because callbacks arrive while stepping.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace sp {
namespace {

using testing::EventLog;
using Strings = std::vector<std::string>;

struct Events : testing::PhysicsTest {};

TEST_F(Events, TriggerEnterStayExitReachBothSides) {
    // The zone spans -1 to 1 on each axis. The probe at x -3 with radius 0.25 reaches only to
    // -2.75, so the first two steps must stay silent.
    Object& zone = box("zone", {0, 0, 0}, glm::vec3(2.0f));
    zone.get<BoxCollider>()->set_trigger(true);
    auto& zone_log = zone.add<EventLog>();
    // A kinematic probe walked through the zone, one step at a time.
    Object& probe = w->create("probe");
    probe.set_position({-3, 0, 0});
    body(probe).set_kinematic(true);
    probe.add<SphereCollider>(0.25f);
    auto& probe_log = probe.add<EventLog>();

    steps(2);
    EXPECT_TRUE(zone_log.lines.empty());
    probe.set_position({0, 0, 0});
    steps(1);
    // The step that finds the new overlap sends enter and stay together, which makes two lines.
    // Two more steps inside add one stay each, giving 4, and the leaving step writes a single exit
    // without a stay, giving 5.
    EXPECT_EQ(zone_log.lines, (Strings{"enter:probe", "stay:probe"}));
    EXPECT_EQ(probe_log.lines, (Strings{"enter:zone", "stay:zone"}));
    steps(2);
    EXPECT_EQ(zone_log.lines.size(), 4u) << "one stay per step while inside";
    probe.set_position({3, 0, 0});
    steps(1);
    EXPECT_EQ(zone_log.lines.back(), "exit:probe");
    EXPECT_EQ(probe_log.lines.back(), "exit:zone");
    steps(2);
    EXPECT_EQ(zone_log.lines.size(), 5u) << "nothing more once outside";
}

TEST_F(Events, TriggerIgnoresStaticCollidersAndMaskedLayers) {
    Object& zone = box("zone", {0, 0, 0}, glm::vec3(2.0f));
    zone.get<BoxCollider>()->set_trigger(true);
    auto& log = zone.add<EventLog>();
    box("wall", {0, 0, 0});  // static inside a static trigger: nothing moves, nothing reported
    Object& probe = w->create("probe");
    // The zone keeps layer 0 from box(), so the one matrix entry (0, 13) decides whether this pair
    // is reported.
    probe.set_layer(13);
    body(probe).set_kinematic(true);
    probe.add<SphereCollider>(0.25f);
    physics.set_layer_collision(0, 13, false);
    steps(2);
    EXPECT_TRUE(log.lines.empty());
    // Nothing moves here: switching the layers back on is enough for the overlap already in place
    // to count as a new enter.
    physics.set_layer_collision(0, 13, true);
    steps(1);
    EXPECT_EQ(log.lines, (Strings{"enter:probe", "stay:probe"}));
}

TEST_F(Events, LandingSendsOneContactToBothSidesAndTheBodysObject) {
    Object& floor = ground();
    auto& floor_log = floor.add<EventLog>();
    Object& crate = w->create("crate");
    // The shell's underside starts at 0.5 and the floor's top is at 0, so the crate falls half a
    // unit before it lands. The 100 steps cover the fall and a long rest, so a contact repeated
    // per step would show up as extra lines.
    crate.set_position({0, 1, 0});
    RigidBody& rb = body(crate, 2.0f);
    auto& crate_log = crate.add<EventLog>();
    Object& shell = box("shell", {0, 1, 0}, glm::vec3(1.0f), 0, &crate);  // the crate's shape is on a child

    steps(100);
    EXPECT_EQ(floor_log.lines, Strings{"contact:shell"}) << "one contact while it rests";
    ASSERT_EQ(crate_log.contacts.size(), 1u) << "the body's object hears its child's contacts";
    const Contact& c = crate_log.contacts[0];
    // A contact is told from the listener's side: this_collider is its own shape, here the
    // child's, and the other fields describe the opposite side. The floor has no RigidBody, hence
    // the null.
    EXPECT_EQ(c.this_collider, shell.get<Collider>());
    EXPECT_EQ(c.collider, floor.get<Collider>());
    EXPECT_EQ(c.object, &floor);
    EXPECT_EQ(c.rigid_body, nullptr);
    EXPECT_GT(c.normal.y, 0.99f) << "points from the floor toward the crate";
    EXPECT_LT(c.relative_velocity.y, -0.5f) << "the crate came down onto it";
    EXPECT_GT(c.impulse, 0.0f);
    // The floor receives the same contact mirrored, with the normal reversed and the crate's body
    // as the other one.
    ASSERT_EQ(floor_log.contacts.size(), 1u);
    EXPECT_LT(floor_log.contacts[0].normal.y, -0.99f);
    EXPECT_EQ(floor_log.contacts[0].rigid_body, &rb);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f) << "the body drove its object onto the floor";
}

// A crate dropped on the floor, with the pair switched off in different ways.
TEST_F(Events, IgnoredPairsAndMaskedLayersFallThrough) {
    enum class Off { Nothing, IgnoreBefore, IgnoreWhileResting, LayerMatrix };
    struct Case { Off off; bool falls_through; };
    for (Case c : {Case{Off::Nothing, false}, Case{Off::IgnoreBefore, true}, Case{Off::IgnoreWhileResting, true},
                   Case{Off::LayerMatrix, true}}) {
        // Ignores and layer settings belong to a physics world, so each case gets a new one and
        // cannot affect the next.
        testing::TestWorld fresh;
        PhysicsWorld& p = install_physics(*fresh);
        Object& floor = fresh->create("floor");
        floor.set_position({0, -0.5f, 0});
        auto& floor_shape = floor.add<BoxCollider>(glm::vec3(40, 1, 40));
        Object& crate = fresh->create("crate");
        crate.set_layer(13);
        crate.set_position({0, 1, 0});
        crate.add<RigidBody>(1.0f);
        auto& crate_shape = crate.add<BoxCollider>();
        if (c.off == Off::IgnoreBefore) p.ignore_collision(floor_shape, crate_shape);
        if (c.off == Off::LayerMatrix) p.set_layer_collision(0, 13, false);
        fresh.dt = Time::kFixedStep;
        fresh.frames(60);
        // The first 60 frames let the crate settle, so this case removes a contact that is already
        // holding it up. The arguments are passed in one order and queried in the other, because a
        // pair has no order.
        if (c.off == Off::IgnoreWhileResting) {
            ASSERT_NEAR(crate.position().y, 0.5f, 0.05f);
            p.ignore_collision(crate_shape, floor_shape);
            EXPECT_TRUE(p.collision_ignored(floor_shape, crate_shape));
        }
        fresh.frames(60);
        SCOPED_TRACE(static_cast<int>(c.off));
        // A resting crate has its centre at 0.5, half its height. The floor is one unit thick and
        // ends at -1, so a centre below that means the crate went right through.
        if (c.falls_through) EXPECT_LT(crate.position().y, -1.0f);
        else EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
    }
}

// One body carries two half-unit boxes at x -1 and 1. With only the left one ignored, the bar
// tips: the right centre stays near 0.25, half its size, while the left drops below the floor's
// top.
TEST_F(Events, IgnoringOneColliderOfACompoundBodyLetsOnlyThatEndThrough) {
    Object& floor = ground();
    Object& bar = w->create("bar");
    bar.set_position({0, 1, 0});
    body(bar, 2.0f);
    Object& left = box("left", {-1, 1, 0}, glm::vec3(0.5f), 0, &bar);
    box("right", {1, 1, 0}, glm::vec3(0.5f), 0, &bar);
    physics.ignore_collision(*left.get<Collider>(), *floor.get<Collider>());
    steps(100);
    EXPECT_NEAR(w->find("right")->position().y, 0.25f, 0.1f) << "the right end still rests on the floor";
    EXPECT_LT(left.position().y, -0.2f) << "the left end sank through it";
}

TEST_F(Events, ContactHandlerCanIgnoreThePairItTouched) {
    // What hit zones do with the limbs of dead soldiers: after the first touch, pass through.
    struct Ghost : Component {
        SP_COMPONENT(Ghost)
    public:
        int touches = 0;
        void on_contact(const Contact& c) override {
            ++touches;
            // The ignore is made from inside the callback, during a step. It has to hold from then
            // on, or touches would pass 1 and the crate would stay on the floor.
            PhysicsWorld::of(world())->ignore_collision(*c.this_collider, *c.collider);
        }
    };
    Object& floor = ground();
    Object& crate = box("crate", {0, 1, 0});
    body(crate);
    auto& ghost = crate.add<Ghost>();
    steps(120);
    EXPECT_EQ(ghost.touches, 1);
    EXPECT_LT(crate.position().y, -1.0f);
    (void)floor;
}

TEST_F(Events, RemovedCollidersLeaveWithoutExitAndPairsAreForgotten) {
    Object& zone = box("zone", {0, 0, 0}, glm::vec3(2.0f));
    zone.get<BoxCollider>()->set_trigger(true);
    auto& log = zone.add<EventLog>();
    Object& probe = w->create("probe");
    body(probe).set_kinematic(true);
    auto& shape = probe.add<SphereCollider>(0.25f);
    Object& other = box("other", {5, 0, 0});
    // The other box is 5 units away and never touches the probe. This pair exists only so there is
    // an ignore to forget when the probe is destroyed.
    physics.ignore_collision(shape, *other.get<Collider>());
    steps(1);
    ASSERT_EQ(log.lines.front(), "enter:probe");
    w->destroy(probe);
    // Clears the enter and stay from the first step, so whatever is found afterwards came from
    // stepping without the probe.
    log.lines.clear();
    steps(2);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(physics.has_ignores()) << "pairs of a destroyed collider go with it";
}

}  // namespace
}  // namespace sp
