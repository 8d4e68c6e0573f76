/*
 * Checks that Prefs keeps its values in the store and that its static instance follows the life of
 * the wrapper. The property methods write when given a value and read when called without one, so
 * a test can write through them and compare the raw store. The lifetime tests run a frame after
 * each build, removal or scene load, so that the change has taken effect before they look at
 * instance.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/statics.h"
#include "frontend/Prefs.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

using game::Prefs;

struct PrefsTest : ::testing::Test {
    testing::TestWorld w;
};

TEST_F(PrefsTest, PropertiesWriteTheKeysOfTheirRole) {
    auto& prefs = w->create("Prefs").add<Prefs>();
    prefs.CurrentCash(6100);
    prefs.SelectedWeapon(3);
    prefs.SetHasWeaponStatus(3, true);
    prefs.SetHasWeaponStatus(0, false);
    prefs.AimSensitivity(2.5f);
    prefs.RateUsCounter(7);
    prefs.IsRateDone(true);
    prefs.IsFirstGame(false);
    // The whole store is compared, so an extra key or a wrong type fails as well. Flags are kept
    // as the integers 0 and 1, and the weapon number is part of the key: weapon 3 is
    // HasWeaponNumber3.
    EXPECT_EQ(w->store().snapshot(),
              (nlohmann::json{{"ints",
                               {{"TotalGoldValue", 6100}, {"SelectedWeapon", 3}, {"HasWeaponNumber3", 1},
                                {"HasWeaponNumber0", 0}, {"RateUsCounter", 7}, {"IsRateDone", 1}, {"IsFirstGame", 0}}},
                              {"floats", {{"AimSensitivity", 2.5f}}},
                              {"strings", nlohmann::json::object()}}));
    EXPECT_EQ(prefs.CurrentCash(), 6100);
    EXPECT_EQ(prefs.SelectedWeapon(), 3);
    EXPECT_TRUE(prefs.HasWeapon(3));
    EXPECT_FALSE(prefs.HasWeapon(0)) << "a stored 0 beats the first weapon's default";
    EXPECT_FLOAT_EQ(prefs.AimSensitivity(), 2.5f);
    EXPECT_EQ(prefs.RateUsCounter(), 7);
    EXPECT_TRUE(prefs.IsRateDone());
    EXPECT_FALSE(prefs.IsFirstGame());

    w->store().set_int("HasWeaponNumber4", 2);
    EXPECT_FALSE(prefs.HasWeapon(4)) << "only a stored 1 means owned";
}

TEST_F(PrefsTest, FirstLiveWrapperIsTheInstanceAndALaterOneRemovesItsObject) {
    w->begin_build();
    Object& first = w->create("Prefs");
    first.add<Prefs>();
    Object& second = w->create("Prefs");
    // The Ref becomes empty when its object is destroyed, so it can still be asked afterwards,
    // unlike the plain reference.
    Ref<Object> second_ref(&second);
    second.add<Prefs>();
    w->end_build();
    w.frames(1);
    ASSERT_TRUE(Prefs::instance);
    EXPECT_EQ(&Prefs::instance->object(), &first);
    EXPECT_FALSE(second_ref) << "the second wrapper destroyed its own object";

    w->destroy(first);
    w.frames(1);
    EXPECT_FALSE(Prefs::instance);
    auto& next = w->create("Prefs").add<Prefs>();
    w.frames(1);
    EXPECT_EQ(Prefs::instance.get(), &next) << "with none live, a new wrapper takes over";
}

TEST_F(PrefsTest, EachSceneLoadBringsItsOwnInstanceAndUnloadingEmptiesIt) {
    SceneRegistry::instance().add(170, "PrefsScene", [](World& world) { world.create("Prefs").add<Prefs>(); });
    SceneRegistry::instance().add(171, "NoPrefsScene", [](World& world) { world.create("Other"); });
    // Reads the instance through the statics snapshot as well, where a live one appears as Prefs
    // and an empty one as null.
    auto reported = [] { return Statics::instance().snapshot()["Prefs.instance"]; };

    w->load_scene(170);
    w.frames(1);
    // Held across the reload to show that the old wrapper is gone and that the live instance is
    // another one.
    Ref<Prefs> first = Prefs::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(reported(), "Prefs");

    w->load_scene(170);  // a reload: the old wrapper goes with its scene, so the new one stays
    w.frames(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(Prefs::instance);
    EXPECT_TRUE(w->find("Prefs"));

    w->load_scene(171);
    w.frames(1);
    EXPECT_FALSE(Prefs::instance);
    EXPECT_TRUE(reported().is_null());
}

}  // namespace
}  // namespace sp
