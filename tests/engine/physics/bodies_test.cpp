#include <cmath>

#include <LinearMath/btPoolAllocator.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/scene.h"
#include "engine/physics/joint.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sp {
namespace {

struct Bodies : testing::PhysicsTest {};

TEST_F(Bodies, NoStepsWhileTheTimeScaleIsZero) {
    Object& ball = w->create("ball");
    ball.set_position({0, 10, 0});
    body(ball);
    ball.add<SphereCollider>();
    w->time().scale = 0.0f;
    w.frames(30);
    EXPECT_EQ(physics.steps(), 0u);
    EXPECT_FLOAT_EQ(ball.position().y, 10.0f);
    w->time().scale = 1.0f;
    // Each frame now spans five fixed steps of 0.02 s, so ten frames must give exactly 50. Any
    // time saved up during the pause would push the count higher.
    w.dt = 0.1f;
    w.frames(10);  // one second of game time
    EXPECT_EQ(physics.steps(), 50u);
    // Half g t squared, give or take Bullet's step-by-step integration.
    EXPECT_NEAR(ball.position().y, 10.0f - 0.5f * 9.81f, 0.15f);
}

// More bodies touching the ground at once than the contact pools hold (600 boxes: 600 manifolds
// and their pair algorithms against 256 and 512 pooled): the rest come from the heap and every
// box still lands and stays on the ground, before a reset and after it, when the pools are reused.
TEST_F(Bodies, MoreContactsThanThePoolsHoldAllHoldTheirBodiesUp) {
    ground(0.0f, 20.0f);
    std::vector<Object*> boxes;
    for (int i = 0; i < 600; ++i) {
        Object& b = box("crate" + std::to_string(i), {-19.0f + 1.5f * (i % 25), 0.6f, -19.0f + 1.5f * (i / 25)}, glm::vec3(0.5f));
        body(b);
        boxes.push_back(&b);
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first world" : "after a reset");
        steps(120);
        auto* dispatcher = static_cast<btCollisionDispatcher*>(physics.bullet().getDispatcher());
        ASSERT_GT(dispatcher->getNumManifolds(), dispatcher->getInternalManifoldPool()->getMaxCount());
        int resting = 0;
        for (Object* b : boxes) resting += std::abs(b->position().y - 0.25f) < 0.02f;
        EXPECT_EQ(resting, 600);
        for (Object* b : boxes) b->set_position(b->position() + glm::vec3(0.0f, 0.3f, 0.0f));
        physics.on_scene_unloading(*w);  // everything leaves the simulation and comes back
    }
}

// One push in each mode on a 2 kg body in free space, then one step: the velocity it gains.
TEST_F(Bodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case { ForceMode mode; float gain; };
    const float dt = Time::kFixedStep;
    // With a 0.02 s step and 2 kg, the expected gains are 0.04, 0.08, 2 and 4 m/s. The first two
    // modes scale with the step length, and force and impulse are divided by the mass.
    for (Case c : {Case{ForceMode::Force, 4.0f / 2.0f * dt}, Case{ForceMode::Acceleration, 4.0f * dt},
                   Case{ForceMode::Impulse, 4.0f / 2.0f}, Case{ForceMode::VelocityChange, 4.0f}}) {
        Object& o = w->create("probe");
        RigidBody& rb = body(o, 2.0f);
        rb.set_use_gravity(false);
        o.add<SphereCollider>();
        rb.add_force({4, 0, 0}, c.mode);
        steps(1);
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_NEAR(rb.velocity().x, c.gain, 1e-4f);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.gain, 1e-4f) << "a force lasts one step, not more";
        // The next probe starts at the same spot, so this one has to go or the two would collide
        // and spoil the reading.
        w->destroy(o);
    }
}

TEST_F(Bodies, ImpulseMovesABodyAndOffCentreImpulsesSpinIt) {
    Object& crate = box("crate", {0, 5, 0});
    RigidBody& rb = body(crate, 2.0f);
    rb.set_use_gravity(false);
    rb.add_force({4, 0, 0}, ForceMode::Impulse);
    steps(50);
    EXPECT_NEAR(crate.position().x, 2.0f, 0.05f) << "2 m/s for one second";
    // A push on the top edge toward +X turns the box about -Z.
    rb.add_force_at_position({0.5f, 0, 0}, crate.position() + glm::vec3(0, 0.5f, 0), ForceMode::Impulse);
    steps(1);
    // The lever of 0.5 m times the impulse of 0.5 gives 0.25 about -Z. A 2 kg unit cube has an
    // inertia of about 0.33, so it should spin at roughly -0.75 rad/s.
    EXPECT_LT(rb.angular_velocity().z, -0.5f);
    rb.set_freeze_rotation(true);
    // Clears the spin left by the first push, so the reading below depends only on the second one.
    rb.set_angular_velocity({0, 0, 0});
    rb.add_force_at_position({0.5f, 0, 0}, crate.position() + glm::vec3(0, 0.5f, 0), ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(glm::length(rb.angular_velocity()), 0.0f, 1e-5f) << "frozen rotation";
}

TEST_F(Bodies, KinematicBodiesFollowTheirObjectAndPushDynamicOnes) {
    ground();
    Object& pusher = box("pusher", {-3, 0.5f, 0});
    RigidBody& k = body(pusher);
    k.set_kinematic(true);
    Object& crate = box("crate", {0, 0.5f, 0});
    body(crate);
    steps(20);
    EXPECT_NEAR(pusher.position().y, 0.5f, 1e-5f) << "no gravity on a kinematic body";
    // The pusher covers 60 * 0.05 = 3 m, from x -3 to 0. The unit boxes touch when it reaches x
    // -1, which leaves about a metre of shoving.
    for (int i = 0; i < 60; ++i) {
        pusher.translate({0.05f, 0, 0});
        steps(1);
    }
    EXPECT_GT(crate.position().x, 0.5f) << "the moving kinematic box shoved the crate";
    // Coming from behind, the ray meets the pusher before the crate. Its hit must be on the
    // pusher's rear face, half a metre behind its current centre.
    auto hit = physics.raycast({-5, 0.5f, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &pusher);
    EXPECT_NEAR(hit->point.x, pusher.position().x - 0.5f, 1e-3f);
}

// A kinematic body nobody moves rests, and so may what lies on it; moving it again wakes both, so
// a crate asleep on a lift rides up with it, and queries find the resting lift where it stands.
TEST_F(Bodies, AnUnmovedKinematicBodyRestsAndMovingItWakesWhatLiesOnIt) {
    Object& lift = box("lift", {0, 0, 0}, {4, 1, 4});
    RigidBody& k = body(lift);
    k.set_kinematic(true);
    Object& crate = box("crate", {0, 1.0f, 0});
    RigidBody& c = body(crate);
    steps(2);
    EXPECT_TRUE(k.is_sleeping()) << "not moved for a whole step";
    steps(60 * 4);
    ASSERT_TRUE(c.is_sleeping()) << "the crate settled on the lift";
    auto hit = physics.raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &crate);
    EXPECT_FALSE(physics.raycast({3, 5, 0}, {0, -1, 0}, 10.0f).has_value()) << "beside the lift";
    for (int i = 0; i < 60; ++i) {
        lift.translate({0, 0.02f, 0});
        steps(1);
        EXPECT_FALSE(k.is_sleeping()) << "step " << i;
    }
    EXPECT_FALSE(c.is_sleeping());
    EXPECT_NEAR(crate.position().y, 2.2f, 0.1f) << "carried up 1.2 m";
    steps(2);
    EXPECT_TRUE(k.is_sleeping()) << "stopped again";
    auto top = physics.raycast({1.5f, 5, 1.5f}, {0, -1, 0});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->object, &lift);
    EXPECT_NEAR(top->point.y, 1.7f, 1e-3f) << "the lift's top where it stopped";
}

TEST_F(Bodies, TeleportingADynamicBodyMovesIt) {
    Object& ball = w->create("ball");
    body(ball).set_use_gravity(false);
    ball.add<SphereCollider>();
    // This step runs the body at the origin first, so the change of position that follows is a
    // real teleport and not just its starting place.
    steps(1);
    ball.set_position({4, 0, 0});
    steps(1);
    EXPECT_NEAR(ball.position().x, 4.0f, 1e-4f);
    // A ray straight down at the new place shows that the collider moved too, not only the object.
    EXPECT_TRUE(physics.raycast({4, 5, 0}, {0, -1, 0}));
}

TEST_F(Bodies, CollidersOnChildObjectsFormOneBodyAroundTheirCentre) {
    ground();
    Object& dumbbell = w->create("dumbbell");
    dumbbell.set_position({0, 3, 0});
    RigidBody& rb = body(dumbbell, 3.0f);
    // Positions are in world space even with a parent, so y 3 puts both boxes level with the
    // dumbbell. Lying at equal distances on either side, they balance at its origin.
    box("left", {-1, 3, 0}, glm::vec3(0.5f), 0, &dumbbell);
    box("right", {1, 3, 0}, glm::vec3(0.5f), 0, &dumbbell);
    EXPECT_NEAR(glm::length(rb.center_of_mass()), 0.0f, 1e-4f);
    steps(100);
    // The boxes are 0.5 m high, so their centres rest 0.25 m above the ground.
    EXPECT_NEAR(dumbbell.position().y, 0.25f, 0.05f) << "both ends landed together";
    EXPECT_NEAR(w->find("left")->position().y, 0.25f, 0.05f);
    rb.set_center_of_mass({1, 0, 0});
    EXPECT_NEAR(rb.world_center_of_mass().x, dumbbell.transform_point({1, 0, 0}).x, 1e-3f);
}

TEST_F(Bodies, RagdollLimbHangsFromItsJoint) {
    // A kinematic pelvis holding a dynamic thigh by its top end; the thigh is the pelvis's child.
    Object& pelvis = box("pelvis", {0, 5, 0}, glm::vec3(0.4f));
    body(pelvis).set_kinematic(true);
    Object& thigh = box("thigh", {0, 4.5f, 0}, glm::vec3(0.2f, 0.6f, 0.2f), 13, &pelvis);
    body(thigh, 5.0f);
    auto& joint = thigh.add<Joint>(pelvis.get<RigidBody>());
    // The anchor is in the thigh's own space: 4.5 + 0.3 = 4.8, its top end, which is also the
    // underside of the pelvis at 5 - 0.2.
    joint.set_anchor({0, 0.3f, 0});
    EXPECT_TRUE(joint.connected());
    ground();
    steps(100);
    EXPECT_NEAR(thigh.position().y, 4.5f, 0.1f) << "held up by the joint";
    // Let go of the pelvis: the two fall together, still joined.
    pelvis.get<RigidBody>()->set_kinematic(false);
    steps(150);
    EXPECT_LT(pelvis.position().y, 1.5f);
    // The pivot sits 0.3 above the thigh's centre and 0.2 below the pelvis's, wherever they lie.
    EXPECT_NEAR(glm::distance(thigh.transform_point({0, 0.3f, 0}), pelvis.transform_point({0, -0.2f, 0})), 0.0f, 0.05f);
    thigh.destroy_component(joint);
    EXPECT_FALSE(joint.connected());
}

TEST_F(Bodies, SceneLoadEmptiesTheWorldButKeepsObjectsKeptAcrossLoads) {
    SceneRegistry::instance().add(91, "physics-test-scene", [](World& world) {
        Object& o = world.create("fresh");
        o.set_position({0, 0, 3});
        o.add<BoxCollider>();
    });
    Object& kept = box("kept", {0, 0, 10});
    kept.keep_across_loads();
    box("old", {0, 0, 6});
    // The kept, old and fresh boxes sit at z 10, 6 and 3 on one line, so a single ray along +Z
    // finds whatever survives the load.
    w->load_scene(91);
    std::vector<std::string> names;
    for (auto& h : physics.raycast_all({0, 0, 0}, {0, 0, 1})) names.push_back(h.object->name());
    // Sorted because the test is about which objects remain, not the order in which the ray
    // reports them.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fresh", "kept"}));
}

// A body that turns back and forth in place faster than its sleep speeds (a corpse's limb
// trembling against its joint), floating so nothing but the test moves it.
struct Trembler {
    Object& o;
    RigidBody& rb;
    int turns = 0;
    // Turns it the other way for the next step, unless it sleeps (a push would wake it).
    void tremble() {
        if (!rb.is_sleeping()) rb.set_angular_velocity({0.0f, (turns++ % 2) ? -1.5f : 1.5f, 0.0f});
    }
};

Trembler trembler(testing::PhysicsTest& t, const glm::vec3& at, bool rests) {
    Object& o = t.box("trembler", at, {0.4f, 0.4f, 0.4f});
    RigidBody& rb = t.body(o);
    rb.set_use_gravity(false);
    rb.set_rest_when_still(rests);
    return {o, rb};
}

// Bullet's sleep reads speeds, which a trembling body never drops below; one that asked to rest
// when still sleeps once it keeps its pose, stays where it is for rays, and a push wakes it for
// good (not put back to sleep on the spot).
TEST_F(Bodies, ABodyTremblingInPlaceRestsWhenAskedAndAPushWakesIt) {
    Trembler plain = trembler(*this, {-3, 2, 0}, false);
    Trembler rests = trembler(*this, {3, 2, 0}, true);
    for (int i = 0; i < 90; ++i) {
        plain.tremble();
        rests.tremble();
        steps(1);
    }
    EXPECT_FALSE(plain.rb.is_sleeping()) << "above its sleep speeds all along";
    ASSERT_TRUE(rests.rb.is_sleeping()) << "kept its pose for well over half a second";
    EXPECT_NEAR(glm::length(rests.rb.angular_velocity()), 0.0f, 1e-6f) << "rests without its trembling";
    const glm::vec3 lies = rests.o.position();
    steps(60);
    EXPECT_EQ(rests.o.position(), lies);
    auto hit = physics.raycast({3, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &rests.o);

    rests.rb.add_force({0.0f, 0.0f, 0.5f}, ForceMode::VelocityChange);
    steps(30);
    EXPECT_FALSE(rests.rb.is_sleeping());
    EXPECT_NEAR(rests.o.position().z, 30 * Time::kFixedStep * 0.5f, 0.01f) << "30 steps at 0.5 m/s";
}

// Rest is taken by a whole island: a body joined to one that did not ask keeps it awake, and once
// both ask they sleep together.
TEST_F(Bodies, ABodyRestsWhenStillOnlyWithEveryBodyJoinedToIt) {
    Trembler limb = trembler(*this, {0, 2, 0}, true);
    Object& trunk = box("trunk", {0, 2.6f, 0}, {0.6f, 0.6f, 0.6f});
    RigidBody& trunk_body = body(trunk, 4.0f);
    trunk_body.set_use_gravity(false);
    auto& joint = limb.o.add<Joint>(&trunk_body);
    joint.set_anchor({0.0f, 0.3f, 0.0f});
    joint.set_axis({0.0f, 1.0f, 0.0f});
    joint.set_limits(45.0f, 25.0f);
    for (int i = 0; i < 90; ++i) {
        limb.tremble();
        steps(1);
    }
    EXPECT_FALSE(limb.rb.is_sleeping()) << "joined to a body that did not ask";
    EXPECT_FALSE(trunk_body.is_sleeping());
    trunk_body.set_rest_when_still(true);
    for (int i = 0; i < 90; ++i) {
        limb.tremble();
        steps(1);
    }
    EXPECT_TRUE(limb.rb.is_sleeping());
    EXPECT_TRUE(trunk_body.is_sleeping());
}

}  // namespace
}  // namespace sp
