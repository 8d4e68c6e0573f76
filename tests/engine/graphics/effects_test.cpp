/*
 * Runs effects in a simulated world to see when they expire, then samples the look of a hand-made
 * explosion at chosen times without any world. Expiry follows scaled game time, and the active
 * list runs from oldest to newest up to a fixed cap.
 */
#include <gtest/gtest.h>

#include "engine/graphics/effects.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

TEST(Effects, LiveTheirSpanOfGameTimeAndHoldStillWhilePaused) {
    testing::TestWorld w;
    Effects& fx = Effects::of(*w);
    EXPECT_EQ(&Effects::of(*w), &fx);  // one per world
    fx.muzzle_flash({0, 1, 0});
    fx.explosion({5, 0, 5}, 3.0f);
    w.seconds(0.2f);
    ASSERT_EQ(fx.active().size(), 1u);  // the flash is gone, the explosion burns on
    EXPECT_EQ(fx.active()[0].kind, EffectKind::Explosion);
    w->time().scale = 0.0f;
    w.seconds(5.0f);
    EXPECT_EQ(fx.active().size(), 1u);
    w->time().scale = 1.0f;
    // The paused five seconds do not count, so the explosion is now about 0.2 + 1.1 = 1.3 s old
    // and has ended.
    w.seconds(1.1f);
    EXPECT_TRUE(fx.active().empty());
}

TEST(Effects, ExplosionsGrowFromOrangeToFadedGrey) {
    Effect e{EffectKind::Explosion, {}, {}, 4.0f, 10.0, 1.2f};
    // Starting at 10.0 and lasting 1.2 s, the explosion is sampled at its birth, halfway and at
    // its end.
    EffectLook start = Effects::look(e, 10.0), mid = Effects::look(e, 10.6), end = Effects::look(e, 11.2);
    EXPECT_GT(start.color.r, start.color.g);
    EXPECT_GT(start.color.g, start.color.b);
    EXPECT_GT(start.color.a, 0.8f);
    EXPECT_LT(start.size, mid.size);
    EXPECT_NEAR(end.size, 4.0f, 1e-4f);
    EXPECT_NEAR(end.color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(end.color.r, end.color.b, 0.05f);  // grey
    EXPECT_GT(mid.color.a, end.color.a);
    EXPECT_FLOAT_EQ(Effects::look(e, 50.0).progress, 1.0f);  // late looks stay at the end
}

TEST(Effects, ALongFirefightKeepsOnlyTheNewestEffects) {
    testing::TestWorld w;
    Effects& fx = Effects::of(*w);
    // Each puff carries its index as x, and no frame runs in between, so only the cap can remove
    // any: indexes 0 to 19 go and 20 becomes the oldest.
    for (std::size_t i = 0; i < Effects::kMaxEffects + 20; ++i) fx.impact_puff({static_cast<float>(i), 0, 0});
    ASSERT_EQ(fx.active().size(), Effects::kMaxEffects);
    EXPECT_EQ(fx.active().front().position.x, 20.0f);
    EXPECT_EQ(fx.active().back().position.x, static_cast<float>(Effects::kMaxEffects + 19));
}

}  // namespace
}  // namespace sp
