// What a round leaves behind: the player's tracer one round in three and every soldier's, a
// mark on still scenery only, a casing that falls and is cleared, all from pools that a long
// firefight turns over without allocating; and a muzzle flash lit for the frame of its shot.

#include <gtest/gtest.h>

#include <functional>

#include "engine/graphics/effects.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/impact_effects.h"
#include "names/layers.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/blocks.h"
#include "tests/support/test_world.h"

namespace sp::fw {
namespace {

int shown_marks(const ImpactEffects& fx) {
    int n = 0;
    for (int i = 0; i < ImpactEffects::kMarks; ++i) n += fx.mark(i)->get<MeshRenderer>()->visible;
    return n;
}

struct ImpactScene {
    testing::TestWorld w;
    ImpactEffects& fx = w->create("Weapons").add<ImpactEffects>();
    Object& wall = testing::box(*w, "Wall", {0, 1, 5}, {4, 2, 0.5f});
    ImpactScene() {
        wall.add<MeshRenderer>().set(MeshKind::Box, Color::hex(0x9a9a92));
        w.frames(1);
    }
};

TEST(ImpactEffects, ThePlayersGunShowsATracerOneRoundInThreeASoldiersEveryRound) {
    ImpactScene s;
    for (int round = 0; round < 7; ++round) s.fx.Tracer({0, 0, 1}, {0, 1.5f, 0}, 0.0f, 0.0f, true);
    EXPECT_EQ(s.fx.tracersDrawn, 3) << "rounds 1, 4 and 7";
    for (int round = 0; round < 4; ++round) s.fx.Tracer({0, 0, 1}, {0, 1.5f, 0}, -3.0f, 0.0f, false);
    EXPECT_EQ(s.fx.tracersDrawn, 7);
    EXPECT_EQ(s.fx.casingsEjected, 11) << "every round throws its casing, tracer or not";
    // A soldier's tracer starts at his muzzle (a negative distance is not pushed ahead).
    const Effect& last = Effects::of(*s.w).active().back();
    EXPECT_EQ(last.kind, EffectKind::Tracer);
    EXPECT_NEAR(glm::distance(last.position, glm::vec3(0, 1.5f, 0)), 0.0f, 1e-5f);
}

TEST(ImpactEffects, MarksStayOnStillSceneryAndTheOldestGivesWay) {
    ImpactScene s;
    Object& crate = testing::box(*s.w, "Crate", {3, 0.5f, 3}, {1, 1, 1});
    crate.add<RigidBody>(10.0f);
    Object& limb = testing::box(*s.w, "Limb", {-3, 1, 3}, {0.2f, 0.6f, 0.2f}, layer_index(Layer::Soldiers));
    s.w.frames(1);

    glm::vec3 hit{0.5f, 1.2f, 4.75f}, normal{0, 0, -1};
    s.fx.Impact(s.wall.get<Collider>(), hit, true, false, normal);
    ASSERT_EQ(shown_marks(s.fx), 1);
    Object& mark = *s.fx.mark(0);
    EXPECT_LT(glm::distance(mark.position(), hit), 0.01f);
    EXPECT_GT(glm::dot(mark.up(), normal), 0.99f) << "flat on the wall";
    // Nothing marks what moves, a soldier, or a melee blow; each still raises its puff.
    s.fx.Impact(crate.get<Collider>(), {3, 1, 2.5f}, false, false, normal);
    s.fx.Impact(limb.get<Collider>(), {-3, 1, 2.9f}, false, false, normal);
    s.fx.Impact(s.wall.get<Collider>(), hit, false, true, normal);
    EXPECT_EQ(shown_marks(s.fx), 1);
    EXPECT_EQ(s.fx.impactsDrawn, 4);

    // A long fight: the pool turns over, the first mark now sits where the newest struck.
    for (int i = 0; i < ImpactEffects::kMarks + 4; ++i)
        s.fx.Impact(s.wall.get<Collider>(), {-1.5f + 0.05f * i, 0.5f, 4.75f}, true, false, normal);
    EXPECT_EQ(shown_marks(s.fx), ImpactEffects::kMarks);
    EXPECT_NEAR(s.fx.mark(4)->position().x, -1.5f + 0.05f * (ImpactEffects::kMarks + 3), 1e-4f);
}

TEST(ImpactEffects, ACasingFliesClearOfTheGunLandsAndIsCleared) {
    ImpactScene s;
    glm::vec3 muzzle{0, 1.36f, 0};
    s.fx.Tracer({0, 0, 1}, muzzle, -3.0f, 0.0f, false);
    Object& casing = *s.fx.casing(0);
    MeshRenderer& look = *casing.get<MeshRenderer>();
    ASSERT_TRUE(look.visible);
    glm::vec3 out = casing.position();
    s.w.seconds(0.15f);
    EXPECT_GT(std::abs(casing.position().x - out.x), 0.15f) << "thrown to the side";
    s.w.seconds(1.4f);
    EXPECT_NEAR(casing.position().y, 0.006f, 0.01f) << "lies at the soldier's feet";
    glm::vec3 rest = casing.position();
    s.w.seconds(0.5f);
    EXPECT_LT(glm::distance(casing.position(), rest), 1e-4f);
    s.w.seconds(1.5f);
    EXPECT_FALSE(look.visible);
}

TEST(ImpactEffects, AFirefightAfterTheFirstShotsAllocatesNothing) {
    if (!testing::counting_allocations()) GTEST_SKIP() << "this build's sanitizer owns operator new";
    ImpactScene s;
    auto volley = [&](int n) {
        for (int i = 0; i < n; ++i) {
            s.fx.Tracer({0, 0, 1}, {0, 1.4f, 0}, -3.0f, 0.0f, i % 2 == 0);
            s.fx.Impact(s.wall.get<Collider>(), {0.01f * i, 1, 4.75f}, true, false, {0, 0, -1});
            s.w.frames(1);
        }
    };
    volley(10);
    const std::uint64_t before = testing::allocations();
    volley(200);
    EXPECT_EQ(testing::allocations() - before, 0u);
}

class FlashInFrame : public Component {
    SP_COMPONENT(FlashInFrame)
public:
    std::function<void()> f;
    void on_frame() override {
        if (f) std::exchange(f, nullptr)();
    }
};

TEST(Effects, AMuzzleFlashIsLitForTheFrameOfItsShotSizedToTheGun) {
    testing::TestWorld w;
    Effects& fx = Effects::of(*w);
    auto& shooter = w->create("Shooter").add<FlashInFrame>();
    shooter.f = [&] { fx.muzzle_flash({0, 1, 0}, 0.2f); };
    w.frames(1);
    // Still there when the frame is drawn, at full strength: the flame and its wider glow.
    ASSERT_EQ(fx.active().size(), 2u);
    EffectLook flame = Effects::look(fx.active()[0], w->time().time + 0.04);
    EffectLook glow = Effects::look(fx.active()[1], w->time().time + 0.04);
    EXPECT_NEAR(flame.color.a, 1.0f, 1e-5f);
    EXPECT_NEAR(flame.size, 0.24f, 1e-4f);
    EXPECT_GT(glow.size, flame.size * 1.8f);
    EXPECT_LT(glow.color.a, 0.5f);
    w.frames(1);
    EXPECT_TRUE(fx.active().empty()) << "gone with the next frame";
}

}  // namespace
}  // namespace sp::fw
