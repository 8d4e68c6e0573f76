/*
 * Checks the props that react to damage, contact or time: explosives, breakables, mines, fruit,
 * damage zones, the body remover and the object pool. Hits come from a direct ApplyDamage call or
 * through the delivery used for gunfire, and blasts are seen through receivers that write to the
 * fixture's journal. Several props destroy their own object, so tests hold a Ref, which turns
 * false once the object is gone, and must not touch the component after that. Fuses, stay times
 * and delayed returns need the world to be stepped.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "framework/arrow.h"
#include "framework/body_remover.h"
#include "framework/damage_zone.h"
#include "framework/object_pool.h"
#include "framework/props.h"
#include "tests/framework/fixture.h"
#include "tests/support/scoped_template.h"

namespace sp::fw::testing {
namespace {

struct PropsTest : FrameworkTest {
    // A gunshot's hit on the object: how many of its components took it.
    static int shoot(Object& o, float damage) {
        Hit hit;
        hit.damage = damage;
        hit.object = &o;
        // The result counts the components that took the hit, including those that heard it but
        // lost nothing.
        return deliver_hit(o, hit);
    }
    Journal journal;
    SimpleStandIn& receiver(const char* name, const glm::vec3& at) {
        Object& o = w->create(name);
        o.set_position(at);
        o.add<SphereCollider>(0.3f);
        auto& r = o.add<SimpleStandIn>();
        r.journal = &journal;
        r.label = name;
        return r;
    }
};

TEST_F(PropsTest, ExplosivePropBlastsWhatIsNearAsAnExplosionAndSetsOffItsNeighbours) {
    floor();
    PlayerController& p = player({0, 0.9f, -5});
    Object& barrel = w->create("Barrel");
    barrel.add<BoxCollider>();
    auto& bomb = barrel.add<ExplosiveProp>();
    // Tested after the blast in place of the plain reference, which dangles once the barrel is
    // destroyed.
    Ref<Object> barrelRef(&barrel);
    bomb.hitPoints = 20;
    bomb.blastRadius = 7;
    bomb.blastDamage = 140;
    Object& second = w->create("Barrel2");
    second.set_position({4, 0, 0});
    second.add<BoxCollider>();
    auto& other = second.add<ExplosiveProp>();
    Ref<Object> secondRef(&second);
    receiver("Near", {2, 0, 0});
    receiver("Far", {30, 0, 0});
    w.frames(1);
    bomb.ApplyDamage(10);
    w.seconds(0.5f);
    EXPECT_FALSE(bomb.primed) << "not enough damage";
    // The second 10 brings 20 down to 0, which primes the prop but does not yet explode it.
    bomb.ApplyDamage(10);
    EXPECT_TRUE(bomb.primed);
    EXPECT_FALSE(bomb.exploded) << "a short fuse first";
    w.seconds(0.2f);
    EXPECT_FALSE(barrelRef) << "gone with its blast";
    ASSERT_EQ(journal.lines, std::vector<std::string>{"Near"}) << "only what the blast reaches";
    const Hit& h = journal.hits[0];
    EXPECT_TRUE(h.isExplosion);
    EXPECT_FALSE(h.isPlayer);
    // Damage falls in a straight line from the centre to nothing at the radius: at distance 2 of
    // 7, 140 * 5 / 7 = 100. The player, about 5.08 away, loses some 38 points by the same rule.
    EXPECT_NEAR(h.damage, 140 * (1 - 2.0f / 7), 1e-3f);
    EXPECT_NEAR(p.hitPoints, 100 - 140 * (1 - glm::distance(glm::vec3(0, 0.9f, -5), glm::vec3(0)) / 7), 0.5f);
    EXPECT_TRUE(other.primed) << "the neighbour caught the blast";
    w.seconds(0.3f);
    EXPECT_FALSE(secondRef) << "and went off in turn";
}

TEST_F(PropsTest, PropDamageFollowsTheGunfireOrder) {
    // Fruit first, then a breakable rather than an explosive.
    Object& tree = w->create("Tree");
    // Kinematic to begin with, so the fruit hangs in place; the hit has to make the body dynamic
    // for it to fall.
    tree.add<RigidBody>(0.5f).set_kinematic(true);
    auto& fruit = tree.add<FallingFruit>();
    auto& crate = tree.add<BreakableProp>();
    crate.hitPoints = 50;
    auto& barrel = tree.add<ExplosiveProp>();
    barrel.hitPoints = 5;
    w.frames(1);
    EXPECT_EQ(shoot(tree, 10), 3) << "every prop hears it";
    EXPECT_TRUE(fruit.fallen);
    EXPECT_FALSE(tree.get<RigidBody>()->is_kinematic());
    EXPECT_FLOAT_EQ(crate.hitPoints, 40);
    // The hit of 10 would have been more than enough for the barrel's 5 points, so the unchanged
    // value shows that the breakable kept the damage from it.
    EXPECT_FLOAT_EQ(barrel.hitPoints, 5) << "the breakable took it";
    EXPECT_FALSE(barrel.primed);

    // An explosive rather than a mine.
    Object& drum = w->create("Drum");
    auto& bomb = drum.add<ExplosiveProp>();
    bomb.hitPoints = 5;
    auto& mine = drum.add<Mine>();
    w.frames(1);
    shoot(drum, 10);
    EXPECT_TRUE(bomb.primed);
    EXPECT_FALSE(mine.exploded);

    Ref<Object> lone(&w->create("Lone"));
    lone->add<Mine>();
    w.frames(1);
    // A mine has no threshold: a hit of zero damage still counts as one receiver and sets it off.
    EXPECT_EQ(shoot(*lone, 0.0f), 1);
    EXPECT_FALSE(lone) << "the mine went off and took its object";
    EXPECT_EQ(shoot(w->create("Rock"), 10), 0) << "not a prop";
}

TEST_F(PropsTest, MineGoesOffWhateverTheAmountAndWhenSteppedOn) {
    floor();
    Object& m = w->create("Mine");
    m.add<Mine>();
    receiver("Near", {1, 0, 0});
    w.frames(1);
    m.get<Mine>()->ApplyDamage(0);
    // The entry is already there without a frame in between, so a mine explodes inside the call
    // and has no fuse like the barrel's.
    ASSERT_EQ(journal.lines.size(), 1u);
    EXPECT_FALSE(journal.hits[0].attacker) << "a mine's blast has no attacker";

    Object& trap = box("Trap", {0, 0.1f, 8}, {1, 0.2f, 1});
    trap.get<BoxCollider>()->set_trigger(true);
    auto& mine = trap.add<Mine>();
    Ref<Object> trapRef(&trap);
    PlayerController& p = player({0, 0.9f, 4});
    w.frames(5);
    EXPECT_FALSE(mine.exploded);
    // The player moves from 4 units away onto the trigger. The frames before showed that the mine
    // ignores a player who is merely near.
    p.movement->Teleport({0, 0.9f, 8}, glm::quat(1, 0, 0, 0));
    w.seconds(0.2f);
    EXPECT_FALSE(trapRef) << "stepped on, it went off";
    EXPECT_LT(p.hitPoints, 100.0f);
}

TEST_F(PropsTest, BodyRemoverWaitsItsStayTimeThenLetsGoOfArrowsAndPickup) {
    Object& body = w->create("Corpse");
    Object& arrowObj = w->create("Arrow", &body);
    // Set up like an arrow stuck in the body: a child of it, with a trigger collider and a
    // kinematic body. All three have to be undone when the corpse goes, since a child left
    // attached would be destroyed with its parent.
    arrowObj.add<BoxCollider>(glm::vec3(0.05f, 0.05f, 0.6f)).set_trigger(true);
    arrowObj.add<RigidBody>(0.1f).set_kinematic(true);
    auto& arrow = arrowObj.add<Arrow>();
    Object& pickup = w->create("GunPickup", &body);
    pickup.set_active(false);
    auto& remover = body.add<BodyRemover>();
    remover.set_enabled(false);
    remover.dropItem = &pickup;
    w.seconds(3.0f);
    ASSERT_NE(w->find_any("Corpse"), nullptr) << "disabled, it waits";
    // Begin enables the remover and starts the clock, so the three seconds spent disabled do not
    // count towards the two.
    remover.Begin(2.0f);
    w.seconds(1.9f);
    ASSERT_NE(w->find_any("Corpse"), nullptr);
    w.seconds(0.2f);
    EXPECT_EQ(w->find_any("Corpse"), nullptr);
    ASSERT_NE(w->find_any("Arrow"), nullptr);
    EXPECT_EQ(arrowObj.parent(), nullptr);
    EXPECT_TRUE(arrow.falling);
    EXPECT_EQ(arrowObj.tag(), "Usable");
    EXPECT_FALSE(arrowObj.get<RigidBody>()->is_kinematic());
    EXPECT_FALSE(arrowObj.get<BoxCollider>()->is_trigger());
    EXPECT_TRUE(pickup.shown()) << "the weapon pickup stays behind";
}

TEST_F(PropsTest, DamageZoneHurtsWhatStandsInItEveryInterval) {
    floor();
    Object& fire = box("Fire", {0, 1, 0}, {3, 2, 3});
    fire.get<BoxCollider>()->set_trigger(true);
    auto& zone = fire.add<DamageZone>();
    zone.damage = 10;
    zone.interval = 1.0f;
    PlayerController& p = player({0, 0.9f, 0});
    // Two intervals of 1 second fit into 2.1 seconds, so 100 - 2 * 10 = 80. A hit on arrival would
    // have made it 70.
    w.seconds(2.1f);
    EXPECT_FLOAT_EQ(p.hitPoints, 80.0f);
    p.movement->Teleport({10, 0.9f, 0}, glm::quat(1, 0, 0, 0));
    w.seconds(3.0f);
    EXPECT_FLOAT_EQ(p.hitPoints, 80.0f) << "out of the zone";
}

TEST_F(PropsTest, PoolHandsOutHiddenCopiesAndTakesThemBack) {
    sp::testing::ScopedTemplate puff("PropsTestPuff", [](World& world, Object* parent) -> Object& {
        return world.create("Puff", parent);
    });
    // The template name and size are set between begin_build and end_build, and the pool is full
    // straight afterwards, with no frame stepped.
    w->begin_build();
    auto& pool = w->create("Pool").add<ObjectPool>();
    pool.templateName = "PropsTestPuff";
    pool.size = 2;
    pool.grow = false;
    w->end_build();
    EXPECT_EQ(pool.available(), 2);
    Object* a = pool.Take({1, 2, 3});
    Object* b = pool.Take({4, 5, 6});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->shown());
    EXPECT_EQ(a->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(pool.Take({0, 0, 0}), nullptr) << "all out and not allowed to grow";
    pool.Return(*a, 0.5f);
    w.seconds(0.6f);
    EXPECT_FALSE(a->active_self());
    // The other copy is still out, so the returned one is the only candidate; the count of 2
    // confirms that nothing new was made.
    EXPECT_EQ(pool.Take({7, 7, 7}), a) << "the same copy again";
    EXPECT_EQ(pool.count(), 2);

    // Ending a copy hands it back; ending any other object destroys it.
    release(*a);
    EXPECT_FALSE(a->active_self());
    EXPECT_FALSE(a->destroyed());
    EXPECT_EQ(pool.available(), 1);
    Ref<Object> plain(&w->create("Plain"));
    release(*plain);
    EXPECT_FALSE(plain);

    // A copy handed back early and taken again keeps its new turn: the first turn's timed
    // return does not hide it.
    Object* c = pool.Take({1, 1, 1});
    ASSERT_TRUE(c);
    pool.Return(*c, 1.0f);
    c->set_active(false);  // ended early, as a picked-up drop is
    w.seconds(0.3f);
    ASSERT_EQ(pool.Take({2, 2, 2}), c);
    // By now 1.2 seconds have passed since the first Return asked for 1 second, but the copy was
    // taken again at 0.3. The old timer must not act on the new turn.
    w.seconds(0.9f);
    EXPECT_TRUE(c->active_self()) << "the first turn's return came due";
    pool.Return(*c, 0.2f);
    w.seconds(0.3f);
    EXPECT_FALSE(c->active_self()) << "its own return still hides it";
}

}  // namespace
}  // namespace sp::fw::testing
