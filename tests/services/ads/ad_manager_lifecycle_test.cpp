/*
 * Covers how a single manager is kept across scenes and what its setup does. The static _instance
 * names the survivor; a manager created while one exists removes itself, yet its creation still
 * resets the shared counter. Setup runs in the first frame after creation, so each load is
 * followed by a frame before the journal is read.
 */
#include "tests/services/ads/ad_fixture.h"

#include "engine/core/scene.h"

namespace sp::game::testing {
namespace {

using AdManagerLifecycle = AdWorld;

// Two scenes that each hold a manager, as the start-up and menu scenes do.
void register_scenes_with_managers() {
    for (int index : {950, 951})
        SceneRegistry::instance().add(index, "AdScene" + std::to_string(index), [](World& world) {
            world.create("AdManager").add<AdManager>().apply(basic_settings());
            world.create("SceneProp");
        });
}

TEST_F(AdManagerLifecycle, TheFirstManagerSurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
    register_scenes_with_managers();
    w->load_scene(950);
    w.frames(1);
    AdManager* first = AdManager::_instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(calls("initialize"), 1) << "the survivor's setup ran";
    // A non-zero value makes the reset by the second scene's copy visible.
    AdManager::counterfordoubler = 4;

    w->load_scene(951);
    w.frames(1);
    EXPECT_EQ(AdManager::_instance.get(), first);
    EXPECT_EQ(w->find_components<AdManager>().size(), 1u) << "the second scene's copy is gone";
    EXPECT_EQ(AdManager::counterfordoubler, 0) << "reset by every manager object's creation";
    EXPECT_EQ(calls("initialize"), 1) << "the copy's setup never ran";
    EXPECT_EQ(calls("rewarded.load"), 1);
}

TEST_F(AdManagerLifecycle, InstanceAdoptsAManagerFoundInTheSceneAndInitializesOnEveryAccess) {
    make_manager(basic_settings());
    // Forgetting the instance forces Instance() to search the world for the existing manager.
    AdManager::_instance.reset();
    // Lines logged while building are dropped, so the count of 2 below comes from the two
    // Instance() calls alone.
    log::clear_lines();
    AdManager* m = AdManager::Instance(*w);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->object().kept_across_loads());
    AdManager::Instance(*w);
    EXPECT_EQ(log_count("initialize called..."), 2);
}

TEST_F(AdManagerLifecycle, SetupRequestsTheRewardedVideoAndResolvesTheLinksOfTheChosenStore) {
    AdManagerSettings s = basic_settings();
    s.RateLinkAndroid = "https://a/rate";
    s.MoreLinkAndroid = "https://a/more";
    s.RateLinkAmazon = "https://b/rate";
    s.MoreLinkAmazon = "https://b/more";
    s.PrivacyPLink = "https://a/privacy";
    // This flag picks the b links over the a links; the privacy link is the same for both stores.
    s.isAmazon = true;
    AdManager& m = start(s);
    EXPECT_EQ(m.RateLink, "https://b/rate");
    EXPECT_EQ(m.MoreLink, "https://b/more");
    EXPECT_EQ(m.PrivacyLink, "https://a/privacy");
    EXPECT_EQ(calls("rewarded.load"), 1);
    EXPECT_EQ(calls("rewarded.subscribe"), 2) << "rewarded and closed";
}

}  // namespace
}  // namespace sp::game::testing
