#include <algorithm>

#include "engine/core/random.h"

#include "engine/physics/physics_internal.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sp {
namespace {

// Three unit boxes down the +Z axis on layers 0, 13 and 9, and a trigger in front of them.
struct Queries : testing::PhysicsTest {
    void SetUp() override {
        box("near", {0, 0, 5}, glm::vec3(1.0f), 0);
        box("mid", {0, 0, 10}, glm::vec3(1.0f), 13);
        box("far", {0, 0, 15}, glm::vec3(1.0f), 9);
        box("zone", {0, 0, 2}, glm::vec3(1.0f), 0).get<BoxCollider>()->set_trigger(true);
    }
};

TEST_F(Queries, ClosestRayHonoursMaskAndDistance) {
    struct Case { LayerMask mask; float max; const char* expect; float distance; };
    // A null name means a miss is expected. The limits 9.4 and 9.6 bracket the mid box's front
    // face at 10 - 0.5 = 9.5, and a mask of 0 matches no layer.
    const Case cases[] = {
        {kAllLayers, 100, "near", 4.5f},
        {layer_bit(13), 100, "mid", 9.5f},
        {layer_bit(13) | layer_bit(9), 100, "mid", 9.5f},
        {layer_bit(9), 100, "far", 14.5f},
        {layer_bit(13), 9.4f, nullptr, 0},
        {layer_bit(13), 9.6f, "mid", 9.5f},
        {0, 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, c.max, c.mask);
        SCOPED_TRACE(std::string("mask ") + std::to_string(c.mask) + " max " + std::to_string(c.max));
        if (!c.expect) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.expect);
        EXPECT_EQ(hit->collider, hit->object->get<Collider>());
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // The ray starts at z 0 along a unit axis, so the hit point's z equals the distance. The
        // normal points back toward the origin, hence -1.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit->rigid_body, nullptr);
    }
}

TEST_F(Queries, TriggersAreSeenOnlyWhenAsked) {
    // By default the ray passes through the trigger, whose face is at 1.5, and stops at the near
    // box. With Collide the trigger is the closest hit.
    auto plain = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->object->name(), "near");
    auto with = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, TriggerQuery::Collide);
    ASSERT_TRUE(with);
    EXPECT_EQ(with->object->name(), "zone");
    EXPECT_NEAR(with->distance, 1.5f, 1e-3f);
}

TEST_F(Queries, AllHitsRayKeepsBulletsOrderAndFilters) {
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.object->name());
        return out;
    };
    auto hits = physics.raycast_all({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 3u);
    // The same ray straight on Bullet: our list must come in exactly its order.
    btCollisionWorld::AllHitsRayResultCallback bare(btVector3(0, 0, 0), btVector3(0, 0, 100));
    // The bare ray covers the same 100 units. Bullet knows nothing of the trigger setting and
    // reports the zone too, so the loop below drops triggers by hand before comparing.
    physics.bullet().rayTest(bare.m_rayFromWorld, bare.m_rayToWorld, bare);
    std::vector<std::string> bare_names;
    for (int i = 0; i < bare.m_collisionObjects.size(); ++i) {
        auto* info = detail::info_of(bare.m_collisionObjects[i]);
        if (!info->trigger) bare_names.push_back(info->collider->collider->name());
    }
    // The names are compared unsorted on purpose, since the order itself is under test. The check
    // after it sorts them, because there only the set matters.
    EXPECT_EQ(names(hits), bare_names);
    for (auto& h : hits) EXPECT_NEAR(h.distance, h.object->position().z - 0.5f, 1e-3f);

    // A length of 12 reaches the faces at 4.5 and 9.5 but not the one at 14.5.
    auto sorted = names(physics.raycast_all({0, 0, 0}, {0, 0, 1}, 12, kAllLayers));
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"mid", "near"})) << "the far box is out of reach";
    EXPECT_EQ(names(physics.raycast_all({0, 0, 0}, {0, 0, 1}, 100, layer_bit(9))), std::vector<std::string>{"far"});
    EXPECT_EQ(physics.raycast_all({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, TriggerQuery::Collide).size(), 4u);

    // Starts with seven stale entries, so an empty result proves that the call clears the list
    // even when it finds nothing.
    std::vector<RaycastHit> reused(7);
    physics.raycast_all(reused, {0, 0, 0}, {0, 0, -1}, 100);
    EXPECT_TRUE(reused.empty()) << "the caller's list is cleared, nothing lies behind the origin";
}

TEST_F(Queries, SphereCastTouchesWhatARayMisses) {
    // The pole is 0.5 wide around x 0.8, so its near edge is at 0.55. A radius of 0.5 passes
    // beside it and 0.6 touches it.
    box("pole", {0.8f, 0, 20}, glm::vec3(0.5f), 13);
    const glm::vec3 from(0, 0, 16), along(0, 0, 1);
    EXPECT_FALSE(physics.raycast(from, along, 10));
    EXPECT_FALSE(physics.sphere_cast(from, 0.5f, along, 10)) << "the pole's edge is 0.55 off the path";
    // The mask does more than pick the pole: a 0.6 sphere at z 16 reaches back to 15.4 and would
    // overlap the far box, which ends at 15.5.
    auto hit = physics.sphere_cast(from, 0.6f, along, 10, layer_bit(13));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "pole");
    // The sphere first meets the pole's near edge at x 0.55, z 19.75.
    EXPECT_NEAR(hit->distance, 19.75f - std::sqrt(0.36f - 0.3025f) - 16.0f, 0.03f);
    EXPECT_NEAR(hit->point.x, 0.55f, 0.03f);
    EXPECT_FALSE(physics.sphere_cast(from, 0.6f, along, 10, layer_bit(0))) << "masked out";
    // Contact comes when the centre is sqrt(0.6² - 0.55²), about 0.24, short of the edge's z. That
    // is 19.75 - 0.24 - 16 = 3.51 along the path, so a cast of 3.0 ends before it.
    EXPECT_FALSE(physics.sphere_cast(from, 0.6f, along, 3.0f)) << "too short";
}

TEST_F(Queries, OverlapSphereFindsEveryColliderItTouchesOnTheMask) {
    auto names = [&](float radius, LayerMask mask, TriggerQuery t = TriggerQuery::Ignore) {
        std::vector<std::string> out;
        for (auto* c : physics.overlap_sphere({0, 0, 10}, radius, mask, t)) out.push_back(c->name());
        // Sorted by name, so the expected lists do not depend on the order in which overlaps are
        // found.
        std::sort(out.begin(), out.end());
        return out;
    };
    // The near and far boxes are 4.5 from the centre.
    EXPECT_EQ(names(4.4f, kAllLayers), std::vector<std::string>{"mid"});
    EXPECT_EQ(names(4.6f, kAllLayers), (std::vector<std::string>{"far", "mid", "near"}));
    EXPECT_EQ(names(4.6f, layer_bit(0) | layer_bit(9)), (std::vector<std::string>{"far", "near"}));
    // The zone ends at z 2.5, which is 7.5 from the centre, so 7.6 just reaches it. It still stays
    // out until triggers are asked for.
    EXPECT_EQ(names(7.6f, layer_bit(0)), std::vector<std::string>{"near"});
    EXPECT_EQ(names(7.6f, layer_bit(0), TriggerQuery::Collide), (std::vector<std::string>{"near", "zone"}));
}

TEST_F(Queries, HitOnAChildColliderNamesItsOwnLayerAndTheParentsBody) {
    Object& car = w->create("car");
    car.set_position({10, 0, 0});
    RigidBody& rb = body(car, 5.0f);
    rb.set_use_gravity(false);
    car.add<BoxCollider>(glm::vec3(2, 1, 4));
    Object& roof = box("roof", {10, 2, 0}, glm::vec3(1.0f), 13, &car);

    // The roof's top is at 2 + 0.5 = 2.5, so a ray from y 10 travels 7.5. The hit names the child
    // as the object but the parent's body, because the child has none of its own.
    auto top = physics.raycast({10, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->object, &roof);
    EXPECT_EQ(top->rigid_body, &rb);
    EXPECT_NEAR(top->distance, 7.5f, 1e-3f);
    // Below the roof, the car's own box is on layer 0 and the mask skips it.
    auto side = physics.raycast({0, 0, 0}, {1, 0, 0}, 100, layer_bit(13));
    EXPECT_FALSE(side);
    auto sweep = physics.sphere_cast({10, 10, 0}, 0.2f, {0, -1, 0}, 100, layer_bit(13));
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->object, &roof);
    EXPECT_EQ(sweep->rigid_body, &rb);
    // The first sphere spans y 1.4 to 1.8 and crosses the roof's underside at 1.5. The second
    // spans 0.4 to 0.8 and crosses the car's top at 0.5 without reaching the roof.
    EXPECT_EQ(physics.overlap_sphere({10, 1.6f, 0}, 0.2f, layer_bit(13)), std::vector<Collider*>{roof.get<Collider>()});
    EXPECT_EQ(physics.overlap_sphere({10, 0.6f, 0}, 0.2f, kAllLayers), std::vector<Collider*>{car.get<Collider>()});
}

// Each query has one zero input: the direction, the length or the radius. They must report no hit
// instead of failing.
TEST_F(Queries, DegenerateQueriesFindNothing) {
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 0.0f));
    EXPECT_FALSE(physics.sphere_cast({0, 0, 0}, 0.0f, {0, 0, 1}));
    EXPECT_TRUE(physics.raycast_all({0, 0, 0}, {0, 0, 0}).empty());
}

TEST_F(Queries, MovedAndDisabledCollidersAreSeenWhereTheyAreNow) {
    Object& near = *w->find("near");
    Object& guard = box("guard", {3, 0, 0});
    body(guard).set_kinematic(true);
    // Querying once before the move means the later rays have to notice a change, not just see a
    // first layout. No physics step runs anywhere in this test.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}));
    // Moved between physics steps: queries still see them where they are now.
    near.set_position({0, 0, 3});
    guard.set_position({6, 0, 0});
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f) << "static colliders follow their object";
    hit = physics.raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f) << "kinematic bodies follow their object";
    // With the near box disabled the ray goes on to the next one, and enabling it again must bring
    // it back at its moved position.
    near.get<BoxCollider>()->set_enabled(false);
    hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "mid");
    near.get<BoxCollider>()->set_enabled(true);
    // Scaled by 3 along z around z 3, the box spans 1.5 to 4.5. The trigger's face is also at 1.5,
    // but the default query leaves it out.
    near.set_local_scale({1, 1, 3});
    hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f) << "a scaled object scales its collider";
}

// Queries re-read only the colliders whose objects (or objects above them) moved.
TEST_F(Queries, CollidersFollowMovesFromAboveAndSlotsLeavingOrJoiningMidMove) {
    Object& rig = w->create("rig");
    Object& arm = w->create("arm", &rig);
    Object& hand = box("hand", {-3, 0, 0}, glm::vec3(1.0f), 0, &arm);
    Object& post = box("post", {0, 3, 0});
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {-1, 0, 0}));
    rig.set_position({-3, 0, 0});
    auto hit = physics.raycast({0, 0, 0}, {-1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &hand);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f) << "a grandparent's move reaches the collider";
    arm.set_local_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    hit = physics.raycast({-3, -6, 0}, {0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &hand);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f) << "a parent's turn swings it round";

    // Moved, then gone before any query: its slot is reused by a newcomer, which is seen where
    // it stands, and the old one nowhere.
    post.set_position({0, 4, 0});
    post.get<BoxCollider>()->set_enabled(false);
    Object& newcomer = box("newcomer", {0, -4, 0});
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 1, 0}, 10.0f));
    hit = physics.raycast({0, 0, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &newcomer);
    post.get<BoxCollider>()->set_enabled(true);
    hit = physics.raycast({0, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f) << "back where it was moved to while away";

    // A kinematic body moved while disabled comes back where its object is.
    RigidBody& rb = body(newcomer);
    rb.set_kinematic(true);
    steps(1);
    rb.set_enabled(false);
    newcomer.set_position({0, -7, 0});
    rb.set_enabled(true);
    hit = physics.raycast({0, 0, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
}

// A short ray asked again and again from one place (a ground probe under someone standing) is
// answered from the last answer only while nothing that could change it has moved near it.
TEST_F(Queries, ARepeatedShortRaySeesEveryChangeNearIt) {
    const glm::vec3 from{0, 0, -3}, down{0, -1, 0};
    auto probe = [&] { return physics.raycast(from, down, 4.0f); };
    Object& floor = box("floor", {0, -3.5f, -3}, {4, 1, 4});
    ASSERT_TRUE(probe());
    EXPECT_NEAR(probe()->distance, 3.0f, 1e-3f);

    // Something moved far away leaves the answer as it was; one moved under the ray is seen.
    Object& slab = box("slab", {30, 0, 0}, {2, 0.2f, 2});
    RigidBody& lift = body(slab);
    lift.set_kinematic(true);
    steps(1);
    slab.set_position({31, 0, 0});
    EXPECT_EQ(probe()->object, &floor);
    // (A body moved between steps is culled by its broadphase box until the next step.)
    slab.set_position({0, -1, -3});
    ASSERT_TRUE(probe());
    steps(1);
    ASSERT_TRUE(probe());
    EXPECT_EQ(probe()->object, &slab) << "its broadphase box caught up in the step";
    EXPECT_NEAR(probe()->distance, 0.9f, 1e-3f);
    slab.set_position({0, -2, -3});
    EXPECT_NEAR(probe()->distance, 1.9f, 1e-3f) << "moved within its box";

    // A dynamic body falls through the ray's reach during steps.
    slab.get<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(probe()->object, &floor) << "a collider switched off leaves the answer";
    Object& crate = box("crate", {0, 4, -3}, {0.5f, 0.5f, 0.5f});
    body(crate);
    EXPECT_EQ(probe()->object, &floor);
    for (int i = 0; i < 300 && probe()->object == &floor; ++i) steps(1);
    ASSERT_TRUE(probe());
    EXPECT_EQ(probe()->object, &crate) << "the falling crate is seen once it crosses the ray";
    steps(240);
    EXPECT_NEAR(probe()->distance, 2.5f, 0.05f) << "and where it comes to rest on the floor";

    // A static collider moved away, and the floor removed.
    crate.get<RigidBody>()->set_enabled(false);
    crate.get<BoxCollider>()->set_enabled(false);
    floor.set_position({0, -3.5f, 10});
    EXPECT_FALSE(probe());
}

// A closest ray stops looking past the nearest hit it has found: across a seeded field of walls
// and moving bodies, rays in every direction find exactly what the library's own full walk finds,
// whichever of the two (the moving or the static) lies nearer.
struct QueriesField : testing::PhysicsTest {};

TEST_F(QueriesField, ClosestRaysFindWhatTheLibrarysFullWalkFinds) {
    testing::PhysicsTest& t = *this;
    Random rng(11);
    for (int i = 0; i < 120; ++i)
        t.box("wall", {rng.range(-30.0f, 30.0f), rng.range(0.0f, 4.0f), rng.range(-30.0f, 30.0f)},
              {rng.range(0.5f, 4.0f), rng.range(0.5f, 4.0f), rng.range(0.5f, 4.0f)});
    std::vector<Object*> walkers;
    for (int i = 0; i < 20; ++i) {
        Object& o = t.box("walker", {rng.range(-25.0f, 25.0f), 1.0f, rng.range(-25.0f, 25.0f)}, {0.6f, 1.8f, 0.6f});
        t.body(o).set_kinematic(true);
        walkers.push_back(&o);
    }
    int hits = 0, rays = 0, walker_hits = 0;
    for (int round = 0; round < 5; ++round) {
        for (Object* o : walkers) o->translate({rng.range(-0.5f, 0.5f), 0.0f, rng.range(-0.5f, 0.5f)});
        t.steps(1);
        for (int i = 0; i < 40; ++i, ++rays) {
            const glm::vec3 from{rng.range(-35.0f, 35.0f), rng.range(0.2f, 3.0f), rng.range(-35.0f, 35.0f)};
            // Every other ray aims at a walker, which a wall may hide.
            const glm::vec3 dir = i % 2 ? walkers[i % walkers.size()]->position() - from
                                        : glm::vec3(rng.range(-1.0f, 1.0f), rng.range(-0.2f, 0.2f), rng.range(-1.0f, 1.0f));
            auto ours = t.physics.raycast(from, dir, 80.0f);
            // The same end point as the query takes (it normalises the direction once more).
            btVector3 a = detail::to_bt(from), b = detail::to_bt(from + dir / glm::length(dir) * 80.0f);
            btCollisionWorld::ClosestRayResultCallback bare(a, b);
            bare.m_collisionFilterGroup = bare.m_collisionFilterMask = -1;
            t.physics.bullet().rayTest(a, b, bare);
            ASSERT_EQ(ours.has_value(), bare.hasHit()) << "ray " << rays;
            if (!ours) continue;
            ++hits;
            EXPECT_EQ(ours->distance, bare.m_closestHitFraction * 80.0f) << "ray " << rays;
            const detail::ObjectInfo* info = detail::info_of(bare.m_collisionObject);
            const Object* bare_object = info->body ? &info->body->body->object() : &info->collider->collider->object();
            EXPECT_EQ(ours->rigid_body ? &ours->rigid_body->object() : ours->object, bare_object) << "ray " << rays;
            walker_hits += ours->rigid_body != nullptr;
        }
    }
    EXPECT_GT(hits, rays / 3) << "the field is crossed, not missed";
    EXPECT_GT(walker_hits, 10) << "moving bodies are met first often enough";
}

}  // namespace
}  // namespace sp
