/*
 * Times the loading bars, the launch step and the change from one scene to the next by advancing a
 * game clock in fixed frames and watching the scene index, the bar's fill and its label.
 * LoaderWorld puts a single loader with its own bar and label into a world and leaves the build
 * open, so a test can adjust it before calling built(). The launch tests run the start-up scene
 * instead, with a store that looks like a first visit or a returning player's, and answer its
 * questions by pressing buttons.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/graphics/generated_sprites.h"
#include "frontend/ChangeLoadingText.h"
#include "frontend/GameStart.h"
#include "frontend/LoadLevel.h"
#include "frontend/LoadingAd.h"
#include "frontend/LoadingLevel.h"
#include "frontend/MainUI.h"
#include "frontend/MusicController.h"
#include "frontend/SoundController.h"
#include "frontend/loading_screens.h"
#include "frontend/loadmenu.h"
#include "services/adkit/ad_kits.h"
#include "services/ads/ad_manager.h"
#include "tests/frontend/startup_world.h"

namespace sp::testing {
namespace {

using game::loading_percent;

TEST(LoadingScreens, PercentIsTheClampedFillTruncated) {
    // Rounding would turn 0.349 into 35% and 0.999 into 100%, so these two tell truncation from
    // rounding; the last two lie outside 0 to 1 and test the clamp.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0%"}, {0.349f, "34%"}, {0.5f, "50%"}, {0.999f, "99%"}, {1.0f, "100%"}, {1.7f, "100%"}, {-0.2f, "0%"}};
    for (auto [fill, text] : cases) EXPECT_EQ(loading_percent(fill), text) << fill;
}

// A loader on its own object with a bar and a label, in a world that has the game's scenes.
template <class Loader>
struct LoaderWorld : StartupWorld {
    Loader* loader = nullptr;
    Image* bar = nullptr;
    Label* label = nullptr;
    Object* root = nullptr;
    explicit LoaderWorld(float frame_dt, bool start_enabled = true) : StartupWorld({}, false) {
        dt = frame_dt;
        world->begin_build();
        world->create("AdManager").add<game::AdManager>();
        root = &world->create("Loader");
        loader = &root->add<Loader>();
        // Disabled, the loader does not start a run of its own, so a test can start
        // LoadingProgress with a length it knows.
        loader->set_enabled(start_enabled);
        bar = &world->create("loadingBar", root).add<Image>();
        label = &world->create("Loadingpercent", root).add<Label>();
        loader->loadingBar = bar;
        loader->Loadingpercent = label;
    }
    // Kept apart from the constructor so that a test can still set the seed, the level names or
    // the root's active state before the build closes.
    void built() { world->end_build(); }
    // Seconds of game time until the scene changes, or -1 within `limit`.
    double seconds_until_scene_change(double limit) {
        int start = world->scene_index();
        // Measured on the world's clock, so both the limit and the result count from the start of
        // the world and not from this call.
        while (world->time().time < limit) {
            frames(1);
            if (world->scene_index() != start) return world->time().time;
        }
        return -1;
    }
};

TEST(LoadingScreens, AssetLoadingPausesOncePerWindowAtAnyFrameRate) {
    struct Case {
        float fps;
        int pauses;  // of 1 s each
    };
    // At 4 frames a second the bar jumps past the 35% and 65% windows and only stops at 94%.
    for (Case c : {Case{300, 3}, Case{60, 3}, Case{4, 1}}) {
        // At 4 frames a second one frame moves the 9 s bar by 1/36: it goes from 0.333 to 0.361
        // and from 0.639 to 0.667, but lands on 0.944.
        LoaderWorld<game::loadmenu> s(1.0f / c.fps, false);
        s.built();
        s.loader->start_routine(s.loader->LoadingProgress(9.0f));
        double at = s.seconds_until_scene_change(40);
        // Filling takes 9 s, each pause adds 1 s and 2 s pass at the end: 14 s with three pauses,
        // 12 s with one. The allowance is three frames, so it widens as the rate drops.
        EXPECT_NEAR(at, 9.0 + c.pauses + 2.0, 3.0 / c.fps) << c.fps << " fps";
        EXPECT_EQ(s->scene_index(), 1) << "the menu comes next";
    }
}

TEST(LoadingScreens, DuringAPauseTheLabelKeepsThePassBefore) {
    LoaderWorld<game::loadmenu> s(1.0f / 60.0f, false);
    s.built();
    s.loader->start_routine(s.loader->LoadingProgress(9.0f));
    while (s.bar->fill_amount <= 0.35f) s.frames(1);
    ASSERT_LT(s.bar->fill_amount, 0.36f);
    EXPECT_EQ(s.label->text, "Loading Game Assets 34%");
    s.seconds(0.9f);
    EXPECT_EQ(s.label->text, "Loading Game Assets 34%") << "still paused";
    EXPECT_LT(s.bar->fill_amount, 0.36f);
    while (s.label->text == "Loading Game Assets 34%") s.frames(1);
    // The 9 s bar reaches 0.35 at 3.15 s, and the pause holds it for 1 s.
    EXPECT_NEAR(s->time().time, 3.15 + 1.0, 0.05);
    EXPECT_EQ(s.label->text, "Loading Game Assets 35%") << "the pausing pass shows when the pause ends";
}

TEST(LoadingScreens, TheAssetBarDrawsItsLengthFromTheSeed) {
    std::set<int> ends;
    for (int seed : {1, 2, 3, 4}) {
        LoaderWorld<game::loadmenu> s(1.0f / 30.0f);
        s->random().reseed(seed);
        s.built();
        double at = s.seconds_until_scene_change(40);
        // The drawn filling time lies between 8 and 10 s; three pauses of 1 s and the 2 s at the
        // end are added to either bound.
        EXPECT_GE(at, 8.0 + 3 + 2 - 0.1) << seed;
        EXPECT_LE(at, 10.0 + 3 + 2 + 0.1) << seed;
        // Kept in tenths of a second; more than one distinct value shows that the length follows
        // the seed and is not fixed.
        ends.insert(static_cast<int>(at * 10));
    }
    EXPECT_GT(ends.size(), 1u);
}

TEST(LoadingScreens, TheAdBarFillsInEightSecondsWithTheRectangleBannerThenCloses) {
    LoaderWorld<game::LoadingAd> s(1.0f / 60.0f);
    // Inactive until the build is closed, so the 8 s are counted from the moment the panel is
    // shown.
    s.root->set_active(false);
    s.built();
    auto rectangles = [&] {
        int n = 0;
        for (auto& b : game::adkit::ad_kits(*s).screen().banners) n += b.size == game::adkit::sizes::kMediumRectangle;
        return n;
    };
    s.root->set_active(true);
    s.seconds(2.0f);
    EXPECT_EQ(rectangles(), 1) << "shown with the bar";
    s.seconds(2.0f);
    EXPECT_NEAR(s.bar->fill_amount, 0.5f, 0.02f);
    EXPECT_EQ(s.label->text, loading_percent(s.bar->fill_amount));
    s.seconds(4.1f);
    EXPECT_EQ(s.label->text, "100%");
    EXPECT_FALSE(s.root->shown()) << "the panel closes itself";
    EXPECT_EQ(rectangles(), 0);

    s.root->set_active(true);
    s.frames(2);
    EXPECT_LT(s.bar->fill_amount, 0.05f) << "shown again, it starts over";
    s.seconds(2.0f);
    EXPECT_EQ(rectangles(), 1);
}

TEST(LoadingScreens, TheLevelLoaderFillsInFourSecondsThenFollowsTheRealLoad) {
    LoaderWorld<game::LoadLevel> s(1.0f / 60.0f);
    s.loader->LevelName = {"Startup", "Menu"};
    // 30 frames are half a second here, long enough to look in the middle of the load: at 7.2 s it
    // is about 0.2 s old, and at 8.2 s it is over.
    s->set_async_load_frames(30);
    s.built();
    s.seconds(2.0f);
    EXPECT_NEAR(s.bar->fill_amount, 0.5f, 0.02f);
    s.seconds(2.1f);
    EXPECT_EQ(s.label->text, "100%");
    s.seconds(2.8f);  // 6.9 s
    EXPECT_EQ(s->scene_index(), -1) << "nothing loads before 7 s";
    EXPECT_FLOAT_EQ(s.bar->fill_amount, 1.0f);
    s.seconds(0.3f);
    EXPECT_LT(s.bar->fill_amount, 1.0f) << "the bar shows the load's own progress";
    EXPECT_EQ(s.label->text, "100%");
    s.seconds(1.0f);
    EXPECT_EQ(s->scene_index(), 1);
}

TEST(LoadingScreens, TheMenuLoadingScreenLoadsTheSceneOfTheStoredLastLevelWhenAsked) {
    for (int last : {1, 1000}) {
        StartupWorld s({}, false);
        s->begin_build();
        auto& l = s->create("Loading").add<game::LoadingLevel>();
        l.set_enabled(false);
        s->end_build();
        s->store().set_int("LastLevel", last);
        l.startGame();
        s.seconds(1.0f);
        EXPECT_EQ(s->scene_index(), last == 1 ? 1 : -1) << last;
        if (last == 1000) {
            EXPECT_EQ(log::peek_lines().back().find("no scene with build index 1000") != std::string::npos, true);
        }
    }
}

TEST(LoadingScreens, OpponentRowsAreDealtFromTheListsAndNeverTheLastPicture) {
    StartupWorld s({}, false);
    // The sprite store is shared by the whole process, so an earlier test may already have filled
    // it.
    if (!Sprites::instance().has("Picture0")) register_generated_sprites();
    std::set<std::string> names, levels, avatars;
    // Sixty rounds of two rows give 120 draws, so the chance that an eligible list entry never
    // comes up is tiny and the sets can be compared exactly.
    for (int i = 0; i < 60; ++i) {
        s->begin_build();
        Object& o = s->create("matchingPanel");
        auto& c = o.add<game::ChangeLoadingText>();
        c.Names = {"Viper", "Nomad", "Blaze"};
        c.Levels = {"Lv 3", "Lv 6"};
        c.PlayerAvatars = {"Picture0", "Picture1", "Picture2"};
        for (int r = 0; r < 2; ++r) {
            c.PlayerNames.push_back(&s->create("n", &o).add<Label>());
            c.PlayerLevels.push_back(&s->create("l", &o).add<Label>());
            Object& img = s->create("i", &o);
            // Starts at 10 by 10, so a width of 128 shows that the layout was fitted to the
            // picture.
            img.add<RectLayout>().place(Anchor::Center, 0, 0, 10, 10);
            c.PlayerImages.push_back(&img.add<Image>());
        }
        s->end_build();
        for (int r = 0; r < 2; ++r) {
            names.insert(c.PlayerNames[r]->text);
            levels.insert(c.PlayerLevels[r]->text);
            avatars.insert(c.PlayerImages[r]->sprite);
            EXPECT_EQ(c.PlayerImages[r]->object().get<RectLayout>()->rect().w, 128.0f) << "sized to the picture";
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"Viper", "Nomad", "Blaze"}));
    EXPECT_EQ(levels, (std::set<std::string>{"Lv 3", "Lv 6"}));
    EXPECT_EQ(avatars, (std::set<std::string>{"Picture0", "Picture1"}));
}

TEST(LoadingScreens, TheMatchingScreenShowsRandomOpponents) {
    StartupWorld s({}, false);
    s->load_scene(1);
    s.frames(2);
    ASSERT_TRUE(s.press("PlayBtn"));
    ASSERT_TRUE(s.press("MultiplayerModeBtn"));
    s.seconds(7.0f);
    ASSERT_TRUE(s.shown("matchingPanel"));
    for (int i = 0; i < 4; ++i) {
        // rfind with position 0 tests the start of the text alone: npos means the placeholder is
        // gone, 0 means the text begins with the prefix.
        EXPECT_EQ(s.text("PlayerNames" + std::to_string(i)).rfind("Opponent", 0), std::string::npos) << i;
        EXPECT_EQ(s.text("PlayerLevels" + std::to_string(i)).rfind("Lv ", 0), 0u) << i;
        EXPECT_FALSE(s.get("PlayerImages" + std::to_string(i)).get<Image>()->sprite.empty()) << i;
    }
}

// ------------------------------------------------------------------ the launch step

TEST(GameStart, LaunchEventsGoOutOncePerProcessAndOncePerInstallation) {
    {
        StartupWorld s;
        // The world has launched once on being made, so with these two there are three launches in
        // one run.
        s.launch();
        s.launch();
        EXPECT_EQ(s.events_named("Game Opened"), 1);
        EXPECT_EQ(s.events_named("User Started Game First Time"), 1);
        EXPECT_EQ(s.stored("isFirstTime"), 1);
    }
    StartupWorld next_run([](Store& st) { st.set_int("isFirstTime", 1); });
    EXPECT_EQ(next_run.events_named("Game Opened"), 1);
    EXPECT_EQ(next_run.events_named("User Started Game First Time"), 0);
}

// Marks both start-up questions as answered, so the launch goes straight to the loading screen.
auto returning_player = [](Store& st) {
    st.set_int("GDPRPenal", 1);
    st.set_int("ProfileConfirm", 1);
};

TEST(GameStart, DeviceSettingsAndTheTextureLimitBelow800Mb) {
    for (int mb : {799, 800}) {
        StartupWorld s(returning_player, false);
        // Set between making the world and launching it, because the launch picks the texture
        // limit from the memory size.
        s->device().override_memory_mb(mb);
        s.launch();
        EXPECT_EQ(s->device().target_frame_rate(), 300);
        EXPECT_EQ(s->device().screen_sleep_timeout(), -1) << "never sleeps";
        EXPECT_EQ(s->device().texture_limit(), mb < 800 ? 3 : 0) << mb << " MB";
    }
}

TEST(GameStart, TheMenuFollowsSixSecondsAfterTheLoadingScreenWithTheInterstitialMomentAtThree) {
    StartupWorld s(returning_player);
    ASSERT_TRUE(s.shown("LoadingPanel"));
    auto& manager = *game::AdManager::Instance(*s);
    // The launch may have made requests already, so the test looks for one more and not for a
    // total.
    std::size_t before = manager.requests().size();
    s.seconds(2.9f);
    EXPECT_EQ(manager.requests().size(), before);
    s.seconds(0.2f);
    ASSERT_EQ(manager.requests().size(), before + 1);
    EXPECT_EQ(manager.requests().back().sequence, 0);
    s.seconds(2.8f);
    EXPECT_EQ(s->scene_index(), 0);
    s.seconds(0.2f);
    EXPECT_EQ(s->scene_index(), 1);
}

TEST(GameStart, BackFromAMissionByHomeTheLoadingScreenShowsAtOnceAndItLoadsNothing) {
    StartupWorld s(returning_player, false);
    game::MainUI::isHomePressed = true;
    s.launch();
    EXPECT_TRUE(s.shown("LoadingPanel"));
    auto* start = s.get("GameStart").get<game::GameStart>();
    EXPECT_FALSE(start->is_scheduled("VideoClosed"));
    EXPECT_FALSE(start->is_scheduled("Level"));
    // Past the 6 s after which the menu would otherwise load.
    s.seconds(7.0f);
    EXPECT_EQ(s->scene_index(), 0) << "only the asset bar leads on";
}

TEST(GameStart, NothingLeavesTheStartUpSceneWhileAQuestionIsOpen) {
    StartupWorld s;
    // Five times the usual 6 s wait, which starts only once the last question is answered.
    s.seconds(30.0f);
    EXPECT_EQ(s->scene_index(), 0);
    EXPECT_TRUE(s.shown("PrivacyPanel"));
    s.press("AcceptBtn");
    s.seconds(30.0f);
    EXPECT_EQ(s->scene_index(), 0);
    EXPECT_TRUE(s.shown("ProfilePanel"));
    s.press("ConfirmBtn");
    s.seconds(6.1f);
    EXPECT_EQ(s->scene_index(), 1);
}

// The asset bar is full, and says so, before the menu replaces the loading screen, on the first
// launch's road and on a returning player's.
TEST(GameStart, TheAssetBarIsFullBeforeTheMenuComes) {
    for (bool returning : {false, true}) {
        SCOPED_TRACE(returning);
        StartupWorld s([&](Store& store) {
            if (!returning) return;
            store.set_int("GDPRPenal", 1);
            store.set_int("ProfileConfirm", 1);
        });
        if (!returning) {
            s.press("AcceptBtn");
            s.press("ConfirmBtn");
        }
        float fill = -1.0f;
        std::string text;
        // Bar and label are read before each frame, so after the scene changes the variables still
        // hold their last values from the start-up scene. The cap of 20 s ends the loop if the
        // menu never comes.
        for (int i = 0; i < 60 * 20 && s->scene_index() == 0; ++i) {
            if (Object* bar = s->find("loadingBar")) fill = bar->get<Image>()->fill_amount;
            if (Object* label = s->find("Loadingpercent")) text = label->get<Label>()->text;
            s.frames(1);
        }
        ASSERT_EQ(s->scene_index(), 1);
        EXPECT_FLOAT_EQ(fill, 1.0f);
        EXPECT_EQ(text, "Loading Game Assets 100%");
    }
}

TEST(GameStart, TheSoundAndMusicPlayersPlayFromTheStartUpSceneOnAndStayOne) {
    StartupWorld s;
    // Raw pointers kept to compare after the scene change: the same objects must live on, and
    // counting them shows that no second one joined.
    game::MusicController* music = game::MusicController::Music.get();
    game::SoundController* sound = game::SoundController::Sound.get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(music->audiosource->is_playing()) << "the menu music plays on the consent screen";
    s.press("AcceptBtn");
    EXPECT_GE(s.clicks(), 1) << "its buttons click";
    s->load_scene(1);
    s.frames(2);
    EXPECT_EQ(game::MusicController::Music.get(), music);
    EXPECT_EQ(game::SoundController::Sound.get(), sound);
    EXPECT_EQ(s->find_components<game::MusicController>(true).size(), 1u);
    EXPECT_EQ(s->find_components<game::SoundController>(true).size(), 1u);
}

}  // namespace
}  // namespace sp::testing
