// Victory effects, the classic completion screen with its reward, payout and unlock, the team
// deathmatch victory screen and the doubled-reward request.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "combat/LocationDamage.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "framework/player_controller.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainUI.h"
#include "frontend/SoundController.h"
#include "mission/GameController.h"
#include "mission/completion/LevelCompletion.h"
#include "mission/completion/ScoreCounterForCompleteLevel.h"
#include "services/ads/ad_manager.h"
#include "tests/support/test_world.h"
#include "combat/install.h"

namespace sp::game {
namespace {

// A mission controller with just the objects completion works on.
struct CompletionScene {
    testing::TestWorld tw;
    GameController* gc = nullptr;
    LevelCompletion* completion = nullptr;
    AdManager* ads = nullptr;

    // Sets the level index and device memory first, then wires the components, then runs one
    // frame. level is the index put into selectedLvlIdx; the tests below show that finishing index
    // n in the classic mode unlocks the key numbered n + 1, so level 1 sets complete2.
    explicit CompletionScene(int level, bool team = false, int memory_mb = 4096) {
        World& w = *tw;
        install_combat();  // the head-shot count comes from combat, as in the game
        LevelSelection::selectedLvlIdx = level;
        w.device().override_memory_mb(memory_mb);
        // Team mode comes from a MainUI record published through the static Instance before the
        // controller is created; the team test asserts that isTDM follows from it.
        if (team) {
            Object& record = w.create("MainUIRecord");
            record.add<MainUI>().MultiplayerMode = true;
            MainUI::Instance = record.get<MainUI>();
        }
        w.begin_build();
        Object& sound = w.create("SoundController");
        auto& source = sound.add<AudioSource>();
        auto& sc = sound.add<SoundController>();
        sc.SoundClips = {"click", "victory", "purchase_failure", "purchase_success", "counter_tick", "victory_great_job"};
        sc.audiosource = &source;
        ads = &w.create("AdManager").add<AdManager>();
        // The ad manager gets the addresses of the controller's statics, so both work on the same
        // flags and amounts: the doubling test raises Completex2Reward by a click and sees it
        // cleared after RewardedAdReward().
        ads->links.Completex2Reward = &GameController::Completex2Reward;
        ads->links.x2Reward = &GameController::x2Reward;
        ads->links.TotalGold = &GameController::TotalGold;
        ads->links.isLevelComplete = &GameController::isLevelComplete;

        Object& go = w.create("GameController");
        gc = &go.add<GameController>();
        Object& player = w.create("FPS Player");
        gc->player = &player.add<fw::PlayerController>();
        gc->player->victoryEffectImage = &hidden(w, "VictoryEffectImage");
        gc->player->victoryEffectText = &hidden(w, "VictoryEffectLabel");
        gc->HUD = &w.create("HUD");
        // Three entries, because completion keeps the first and hides the rest.
        for (int i = 0; i < 3; ++i) gc->obj.push_back(&w.create("obj" + std::to_string(i)));
        gc->_Level = &w.create("_Level");
        gc->MainCanvas = &w.create("MainCanvas");
        gc->LevelCompletePanel = &hidden(w, "LevelCompletePanel");
        gc->VictoryPanel = &hidden(w, "VictoryPanel");
        gc->classicCompletionPanel = &hidden(w, "classicCompletionPanel");
        gc->x2Btn = &w.create("x2Btn", gc->LevelCompletePanel.get());
        gc->x2Btn->add<Button>();
        gc->nextbtn = &w.create("nextbtn", gc->LevelCompletePanel.get());
        gc->Head_Shots = &w.create("Head_Shots", gc->LevelCompletePanel.get()).add<Label>();
        // A marker text: finding it later means that completion left the label alone.
        gc->Head_Shots->text = "previous";
        gc->Totalgold = &w.create("Totalgold", gc->LevelCompletePanel.get()).add<Label>();
        completion = &attach_level_completion(w, *gc);
        w.end_build();
        tw.frames(1);
        // Play has begun: the HUD group is up.
        for (auto& o : gc->obj) o->set_active(true);
    }

    static Object& hidden(World& w, const std::string& name) {
        Object& o = w.create(name);
        o.set_active(false);
        return o;
    }

    World& world() { return *tw; }
    double now() { return world().time().time; }
    bool shown(const char* name) { return world().find_any(name)->shown(); }
    Label& label(const char* name) { return *world().find_any(name)->get<Label>(); }
    // Without a stored balance this reads 5000, the sum the payout checks start from.
    int coins() { return world().store().get_int("TotalGoldValue", 5000); }

    // Runs frames until `done` holds (at most `limit` seconds of frames, so a frozen scene cannot
    // stall the test); returns the game time then.
    double run_until(const std::function<bool()>& done, double limit = 20.0) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // limit counts frames, 20 s being 1200, and on running out the current time is returned,
        // which the caller's time check then has to reject.
        for (int n = static_cast<int>(limit * 60); !done() && n > 0; --n) tw.frames(1);
        return now();
    }

    bool played(const std::string& clip) {
        auto& device = static_cast<NullAudioDevice&>(world().system<AudioSystem>()->device());
        for (auto& p : device.played())
            if (p.clip == clip) return true;
        return false;
    }
    int requests(int sequence) {
        return static_cast<int>(std::count_if(ads->requests().begin(), ads->requests().end(),
                                              [&](auto& r) { return r.sequence == sequence; }));
    }

    // Keeps the order in which the events were recorded, so callers can check that one came after
    // another.
    std::vector<std::string> event_names(const std::string& service) {
        std::vector<std::string> out;
        for (auto& e : world().analytics().events())
            if (e.service == service) out.push_back(e.name);
        return out;
    }
};

// run_until can only notice a change at a frame boundary, so times are compared to within one
// frame at 60 a second.
constexpr double kFrame = 1.0 / 60.0;

TEST(Completion, ClassicVictoryRunsTheTimelineAndPaysTheLevel) {
    CompletionScene s(1);
    double t0 = s.now();
    // Starts the whole timeline, the effect first and the completion screen later; tests that need
    // only the screen call LevelComplete() directly.
    s.completion->VictoryEffects();
    EXPECT_TRUE(s.shown("VictoryEffectImage"));
    EXPECT_TRUE(s.shown("VictoryEffectLabel"));
    EXPECT_FALSE(s.shown("HUD"));

    // The interstitial request at 2.5 s takes the victory effect away again.
    double interstitial = s.run_until([&] { return !s.shown("VictoryEffectImage"); });
    EXPECT_NEAR(interstitial - t0, 2.5, kFrame);
    EXPECT_FALSE(s.shown("LevelCompletePanel"));

    // The panel follows 0.05 s after the effect is gone, three frames at 60 a second.
    double complete = s.run_until([&] { return s.shown("LevelCompletePanel"); });
    EXPECT_NEAR(complete - t0, 2.55, kFrame);
    EXPECT_TRUE(GameController::isLevelComplete);
    EXPECT_FALSE(s.shown("_Level"));
    EXPECT_FALSE(s.shown("MainCanvas"));
    EXPECT_TRUE(s.shown("obj0"));  // the first entry of the HUD group stays
    EXPECT_FALSE(s.shown("obj1"));
    EXPECT_FALSE(s.shown("obj2"));
    EXPECT_TRUE(s.shown("nextbtn"));
    // There were no head shots, so the payment is the plain 1100 on top of the default 5000.
    EXPECT_EQ(s.coins(), 5000 + 1100);
    EXPECT_EQ(GameController::TotalGold, 6100);
    EXPECT_EQ(s.label("Totalgold").text, "6100");
    EXPECT_EQ(s.label("Head_Shots").text, "previous");  // no head shots: the figure stays
    EXPECT_EQ(s.world().store().get_int("complete2", 0), 1);
    EXPECT_TRUE(s.played("counter_tick"));

    std::vector<std::string> custom = s.event_names("custom");
    auto completed = std::find(custom.begin(), custom.end(), "User has Completed 1 : Level");
    ASSERT_NE(completed, custom.end());
    // Searching from the first event onwards also requires this one to come after it.
    EXPECT_NE(std::find(completed, custom.end(), "lvl_1_Completed"), custom.end());
    EXPECT_EQ(s.event_names("eventlog"), std::vector<std::string>{"lvl_1_Completed"});

    // The scene freezes behind the completion screen 11 s after it opened.
    double frozen = s.run_until([&] { return s.world().time().scale == 0.0f; });
    EXPECT_NEAR(frozen - complete, 11.0, kFrame);
}

TEST(Completion, CountUpOvershootsThenSettlesOnTheReward) {
    CompletionScene s(3);
    s.completion->LevelComplete();
    // txt counts up while ScoreText stays hidden; at the end they change places and ScoreText
    // holds the exact reward.
    Label& rising = s.label("txt");
    Label& final_label = s.label("ScoreText");
    EXPECT_FALSE(final_label.object().shown());

    std::vector<int> shown;
    double start = s.now();
    // At most 600 frames, 10 s at 60 a second, so a counter that does not stop cannot hang the
    // test.
    for (int n = 0; s.world().find_any("txt")->shown() && n < 600; ++n) {
        shown.push_back(std::stoi(rising.text));
        s.tw.frames(1);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The count passes the reward by one or two before ScoreText replaces it with 1100.
    EXPECT_GE(shown.back(), 1101);
    EXPECT_LE(shown.back(), 1102);
    EXPECT_NEAR(s.now() - start, 3.0, 2 * kFrame);
    EXPECT_TRUE(final_label.object().shown());
    EXPECT_EQ(final_label.text, "1100");
    EXPECT_EQ(ScoreCounterForCompleteLevel::instance->score, 1100);
    // The payment never waited for the count-up.
    EXPECT_EQ(s.coins(), 6100);
}

// Head shots pay 200 each on top of 1100, up to six: 3 give 600 and a total of 1700, 6 give 1200
// and 2300. Seven and nine pay the same as six, and -1 pays as none and leaves the label alone.
TEST(Completion, HeadShotBonusFollowsTheTable) {
    struct Case {
        int head_shots;
        int reward;
        const char* head_shots_label;
    };
    const Case cases[] = {
        {0, 1100, "previous"}, {1, 1300, "200"},      {3, 1700, "600"},      {6, 2300, "1200"},
        {7, 2300, "1200"},     {9, 2300, "1200"},     {-1, 1100, "previous"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("head shots " + std::to_string(c.head_shots));
        // A new scene per case starts again from 5000 coins and the marker label.
        CompletionScene s(2);
        // Set after the scene is built and before LevelComplete(), which works out the reward from
        // it.
        LocationDamage::HeadShotCounter = c.head_shots;
        s.completion->LevelComplete();
        EXPECT_EQ(ScoreCounterForCompleteLevel::instance->total, c.reward);
        EXPECT_EQ(s.coins(), 5000 + c.reward);
        EXPECT_EQ(s.label("Head_Shots").text, c.head_shots_label);
    }
}

TEST(Completion, UnlocksTheNextLevelOnlyOnce) {
    {
        CompletionScene s(4);
        s.completion->LevelComplete();
        EXPECT_EQ(s.world().store().get_int("complete5", 0), 1);
    }
    {
        // A key that is already set is left exactly as it is.
        CompletionScene s(4);
        // 7 differs from the 1 that an unlock stores, so a repeated write would show.
        s.world().store().set_int("complete5", 7);
        s.completion->LevelComplete();
        EXPECT_EQ(s.world().store().get_int("complete5", 0), 7);
        EXPECT_TRUE(s.shown("nextbtn"));
        EXPECT_FALSE(s.world().store().has_key("complete19"));
    }
}

TEST(Completion, LastLevelHidesNextAndShowsTheCampaignPanelLater) {
    // Index 18 is the last level: it still writes complete19 but has no next level to offer. The
    // campaign panel opens at 1.5 s and closes 3.5 s later, 5 s after completion.
    CompletionScene s(18);
    double t0 = s.now();
    s.completion->LevelComplete();
    EXPECT_EQ(s.world().store().get_int("complete19", 0), 1);
    EXPECT_FALSE(s.shown("nextbtn"));
    EXPECT_FALSE(s.shown("classicCompletionPanel"));
    double shown_at = s.run_until([&] { return s.shown("classicCompletionPanel"); });
    EXPECT_NEAR(shown_at - t0, 1.5, kFrame);
    double hidden_at = s.run_until([&] { return !s.shown("classicCompletionPanel"); });
    EXPECT_NEAR(hidden_at - shown_at, 3.5, kFrame);
}

TEST(Completion, DoubledRewardButtonNeedsMoreThan1099Mb) {
    for (auto [memory, shown] : {std::pair{1099, false}, std::pair{1100, true}}) {
        SCOPED_TRACE(memory);
        CompletionScene s(1, false, memory);
        s.completion->LevelComplete();
        EXPECT_EQ(s.shown("x2Btn"), shown);
    }
}

TEST(Completion, PaidDoublingVideoDoublesTheLevelReward) {
    CompletionScene s(1);
    s.completion->LevelComplete();
    s.tw.seconds(4.0f);  // the count-up is over
    ASSERT_EQ(s.coins(), 6100);
    ASSERT_TRUE(s.world().find_any("x2Btn")->get<Button>()->click());
    EXPECT_TRUE(GameController::Completex2Reward);
    // The click raises the flag and makes one request with sequence 2; the doubling itself follows
    // with the reward call.
    EXPECT_EQ(s.requests(2), 1);

    // Adds the level's 1100 once more: the total goes from 1100 to 2200 and the balance from 6100
    // to 7200.
    s.ads->RewardedAdReward();  // the video paid
    EXPECT_EQ(ScoreCounterForCompleteLevel::instance->total, 2200);
    EXPECT_EQ(s.label("ScoreText").text, "2200");
    EXPECT_EQ(GameController::x2Reward, 1100);
    EXPECT_FALSE(GameController::Completex2Reward);
    EXPECT_EQ(s.coins(), 5000 + 2200);
}

TEST(Completion, TeamVictoryShowsThePanelThenTheCompletionScreenAndPaysNothing) {
    CompletionScene s(1, true);
    ASSERT_TRUE(s.gc->isTDM);
    double t0 = s.now();
    s.completion->VictoryEffects();
    double victory = s.run_until([&] { return s.shown("VictoryPanel"); });
    // The same 2.55 s as in the classic mode, but here the victory panel comes first and the
    // completion screen a second later.
    EXPECT_NEAR(victory - t0, 2.55, kFrame);
    EXPECT_TRUE(GameController::isLevelComplete);
    EXPECT_FALSE(s.shown("LevelCompletePanel"));
    EXPECT_EQ(s.coins(), 5000);
    auto custom = s.event_names("custom");
    EXPECT_NE(std::find(custom.begin(), custom.end(), "Team A got Victory"), custom.end());

    double screen = s.run_until([&] { return s.shown("LevelCompletePanel"); });
    EXPECT_NEAR(screen - victory, 1.0, kFrame);
    EXPECT_FALSE(s.shown("VictoryPanel"));
    EXPECT_FALSE(s.shown("nextbtn"));
    EXPECT_EQ(s.coins(), 5000);
    // A team win unlocks nothing: in the classic mode index 1 would have set complete2.
    EXPECT_FALSE(s.world().store().has_key("complete2"));
}

}  // namespace
}  // namespace sp::game
