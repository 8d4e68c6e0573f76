#include <gtest/gtest.h>

#include "frontend/LevelSelection.h"
#include "frontend/LoadingAd.h"
#include "services/adkit/ad_kits.h"
#include "services/ads/ad_manager.h"
#include "tests/frontend/menu_world.h"

namespace sp::testing {
namespace {

// Makes levels 2 to n playable. Level 1 needs no key, so n = 1 writes nothing and stands for a new
// player.
void unlock_up_to(Store& s, int n) {
    for (int k = 2; k <= n; ++k) s.set_int("complete" + std::to_string(k), 1);
}

// A store that tells a listener of every read and write before it makes it, so a test can see
// what else had already happened at that moment.
class ProbeStore : public MemoryStore {
public:
    std::function<void(const std::string& key, bool write)> seen = [](const std::string&, bool) {};
    int get_int(const std::string& k, int f) override { return seen(k, false), MemoryStore::get_int(k, f); }
    float get_float(const std::string& k, float f) override { return seen(k, false), MemoryStore::get_float(k, f); }
    std::string get_string(const std::string& k, const std::string& f) override {
        return seen(k, false), MemoryStore::get_string(k, f);
    }
    bool has_key(const std::string& k) override { return seen(k, false), MemoryStore::has_key(k); }
    void set_int(const std::string& k, int v) override { seen(k, true), MemoryStore::set_int(k, v); }
    void set_float(const std::string& k, float v) override { seen(k, true), MemoryStore::set_float(k, v); }
    void set_string(const std::string& k, const std::string& v) override { seen(k, true), MemoryStore::set_string(k, v); }
};

TEST(MainMenu, ProgressShowsTheRowOfTheHighestPlayableLevel) {
    struct Row {
        // a is 54 per playable level up to 12 and b is one step of 54 more: level 7 gives 378 and
        // 432. From 12 on they stay at 648 and 702 while the level count goes on to 18. The
        // percent texts follow no such formula: 7 of 12 would be 58%, not 60%.
        int n;
        float a, b;
        const char* percent;
        const char* levels;
    };
    // 7 reads "60%": the percent sign the row once lacked is there.
    const Row rows[] = {{1, 54, 108, "04%", "01/18"},   {7, 378, 432, "60%", "07/18"},
                        {11, 594, 648, "91%", "11/18"}, {12, 648, 702, "100%", "12/18"},
                        {13, 648, 702, "100%", "13/18"}, {18, 648, 702, "100%", "18/18"}};
    for (const Row& r : rows) {
        MenuWorld m([&](Store& s) { unlock_up_to(s, r.n); });
        EXPECT_EQ(m.get("PlayerProgressBar").local_scale(), glm::vec3(r.a, 1, 0)) << r.n;
        EXPECT_EQ(m.get("LevelsProgressBar").local_scale(), glm::vec3(r.b, 1, 0)) << r.n;
        EXPECT_EQ(m.text("PlayerProgressText"), r.percent) << r.n;
        EXPECT_EQ(m.text("LevelsPercentProgressText"), r.percent) << r.n;
        EXPECT_EQ(m.text("LevelsProgressText"), r.levels) << r.n;
        // Drawn scaled about its centre, the bar starts where its track starts.
        Rect bar = rect_of(m.get("PlayerProgressBar"));
        // Half the drawn length is taken from the centre to find the visible left edge. The scale
        // serves as the length, so for level 7 the bar begins 189 units left of its centre.
        EXPECT_NEAR(bar.x + bar.w / 2 - r.a / 2, rect_of(m.get("PlayerProgressTrack")).x, 0.01f) << r.n;
    }
    // Level 12 playable with 13 locked shows 12's row, whatever 19 says.
    MenuWorld twelve([](Store& s) {
        unlock_up_to(s, 12);
        s.set_int("complete19", 1);
    });
    EXPECT_EQ(twelve.text("LevelsProgressText"), "12/18");
}

TEST(MainMenu, MenuStartShowsTheMainPanelCoinsAndReportsIt) {
    MenuWorld m([](Store& s) { s.set_int("TotalGoldValue", 1234); });
    EXPECT_TRUE(m.shown("MainMenu"));
    EXPECT_FALSE(m.shown("LevelSelectionP"));
    EXPECT_TRUE(m.shown("ExitBtn"));
    EXPECT_EQ(m.text("Totalgold"), "1234");
    EXPECT_EQ(game::MainUI::TotalGold, 1234);
    EXPECT_TRUE(m.ui().Main);
    EXPECT_FALSE(m.ui().MultiplayerMode);
    EXPECT_EQ(m.events_named("Now User is in Main Menu"), 1);
}

TEST(MainMenu, GameStartsOnlyPlayableLevels) {
    MenuWorld m;
    m.ui().Game(5);
    // A refused level must leave no trace, neither a stored level nor an event.
    EXPECT_FALSE(m.world->store().has_key("LastLevel"));
    EXPECT_EQ(m.events_named("lvl_Level5_Selected"), 0);
    m.ui().Game(1);
    EXPECT_EQ(m.stored("LastLevel"), 1);
    EXPECT_EQ(game::LevelSelection::selectedLvlIdx, 1);
    EXPECT_EQ(m.events_named("User Started Level # 1"), 1);
    // The key is written while the menu is already running, so this also shows that Game() goes by
    // the store at the time of the call. Levels 2 to 4 have no key and do not stand in the way.
    m.world->store().set_int("complete5", 1);
    m.ui().Game(5);
    EXPECT_EQ(m.stored("LastLevel"), 5);
    EXPECT_EQ(m.events_named("lvl_Level5_Selected"), 2) << "logged events reach both channels";
}

// PLAY in the shop opened from the main panel: the stored level when it is a playable one, level 1
// when no level is selected, otherwise the highest playable level. Levels 1 to 3 are playable.
TEST(MainMenu, ShopOnTheMainPanelLaunchesTheStoredLevelOrAPlayableOne) {
    constexpr int kNothingStored = -99;
    struct Case {
        const char* name;
        int selected;  // LevelSelection.selectedLvlIdx before PLAY
        int stored;    // "LastLevel"
        int level;     // stored and selected after PLAY
    };
    const Case cases[] = {
        {"a stored playable level below the highest", 3, 2, 2},
        {"level 1 stored", 2, 1, 1},
        {"no selection (0)", 0, 2, 1},
        {"no selection (-1)", -1, 3, 1},
        {"after a practice", 1, 100, 3},
        {"after a team deathmatch", 1, 1000, 3},
        {"a locked level", 2, 5, 3},
        {"nothing stored", 2, kNothingStored, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld m([&](Store& s) {
            unlock_up_to(s, 3);
            if (c.stored != kNothingStored) s.set_int("LastLevel", c.stored);
        });
        ASSERT_TRUE(m.press("LoadoutBtn"));
        game::LevelSelection::selectedLvlIdx = c.selected;
        ASSERT_TRUE(m.press("PlayTheGame"));
        EXPECT_EQ(m.stored("LastLevel"), c.level);
        EXPECT_EQ(game::LevelSelection::selectedLvlIdx, c.level);
    }
    // From the level selection the chosen level goes as it is.
    MenuWorld m([](Store& s) { unlock_up_to(s, 3); });
    for (const char* b : {"PlayBtn", "ModeBtn", "Levels1", "LevelBtn", "PlayTheGame"}) ASSERT_TRUE(m.press(b)) << b;
    EXPECT_EQ(m.stored("LastLevel"), 2);
    EXPECT_EQ(game::LevelSelection::selectedLvlIdx, 2);
}

// PRACTICE plays level 1 (stored as 100) whatever was selected before, on every road to it.
TEST(MainMenu, PracticePlaysLevelOneWhateverWasSelected) {
    struct Case {
        const char* name;
        std::vector<std::string> road;  // presses before PRACTICE
        int selected;                   // LevelSelection.selectedLvlIdx set before the road
    };
    const Case cases[] = {
        {"fresh", {"PlayBtn"}, -1},
        {"nothing selected", {"PlayBtn"}, 0},
        {"level 5 tapped", {"PlayBtn", "ModeBtn", "Levels4", "BackFromLevelsBtn"}, -1},
        {"after the shop", {"LoadoutBtn", "BackFromLoadoutBtn", "PlayBtn"}, 4},
        {"after a team deathmatch", {"PlayBtn"}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld m([](Store& s) { unlock_up_to(s, 5); });
        game::LevelSelection::selectedLvlIdx = c.selected;
        for (auto& b : c.road) ASSERT_TRUE(m.press(b)) << b;
        ASSERT_TRUE(m.press("PlayBtnPractice"));
        EXPECT_TRUE(m.shown("Loading"));
        EXPECT_EQ(m.stored("LastLevel"), 100);
        EXPECT_EQ(game::LevelSelection::selectedLvlIdx, 1);
    }
}

// Every row of the button table: the panels it shows and hides, the flags, the events.
TEST(MainMenu, EveryButtonRowOpensAndClosesItsPanels) {
    struct Case {
        std::vector<std::string> before;  // presses that lead to the row
        std::string button;
        std::vector<std::string> shown, hidden;
        std::string event;  // "" when the row sends none
        std::function<void(MenuWorld&)> more;
        std::function<void(MenuWorld&)> setup = {};  // before the presses
    };
    std::vector<Case> cases = {
        {{}, "PlayBtn", {"ModeSelection"}, {"MainMenu", "ExitBtn"}, "Now User is in Modes Selection",
         [](MenuWorld& m) { EXPECT_TRUE(m.ui().Mode); EXPECT_FALSE(m.ui().Main); }},
        {{"PlayBtn"}, "BackFromModesBtn", {"MainMenu", "ExitBtn"}, {"ModeSelection"},
         "Now User is in Main Menu From Modes Selection", [](MenuWorld& m) { EXPECT_TRUE(m.ui().Main); }},
        {{"PlayBtn"}, "ModeBtn", {"LevelSelectionP"}, {"ModeSelection"}, "User is in Levels Selection",
         [](MenuWorld& m) {
             EXPECT_FALSE(m.ui().MultiplayerMode);
             EXPECT_EQ(m.events_named("lvl_Classic_Selected"), 2);
             EXPECT_EQ(game::AdManager::Instance(*m.world)->requests().back().sequence, 0);
         }},
        {{"PlayBtn"}, "MultiplayerModeBtn", {"MultiplayerPanel"}, {"ModeSelection"}, "User Plays TDM",
         [](MenuWorld& m) {
             EXPECT_TRUE(m.ui().MultiplayerMode);
             EXPECT_EQ(m.stored("LastLevel"), 1000);
             EXPECT_EQ(m.events_named("lvl_TDM_Selected"), 2);
             // This moment's full-screen ad waits for the hand-over to the match, off the battlefield pick.
             for (auto& r : game::AdManager::Instance(*m.world)->requests()) EXPECT_NE(r.sequence, 0);
         }},
        {{"PlayBtn", "ModeBtn"}, "BackFromLevelsBtn", {"ModeSelection"}, {"LevelSelectionP"},
         "Now User is in Modes Selection From Levels Selection", {}},
        {{"PlayBtn", "ModeBtn"}, "LevelBtn", {"GunSelection", "Weapons", "BackFromGunBtn"},
         {"LevelSelectionP", "BackFromLoadoutBtn"}, "Now User is in Weapons Selection",
         [](MenuWorld& m) { EXPECT_TRUE(m.ui().LoadoutFromLevels); EXPECT_FALSE(m.ui().LoadoutFromMain); }},
        {{"PlayBtn", "ModeBtn", "LevelBtn"}, "BackFromGunBtn", {"LevelSelectionP"}, {"GunSelection", "Weapons"},
         "Now User is in Level Selection From Weapons Selection", {}},
        {{"PlayBtn", "ModeBtn", "LevelBtn"}, "PlayTheGame", {"Loading"}, {"GunSelection", "Weapons"}, "",
         [](MenuWorld& m) {
             EXPECT_TRUE(m.ui().Load);
             EXPECT_EQ(game::AdManager::Instance(*m.world)->requests().back().sequence, 0);
         }},
        {{}, "LoadoutBtn", {"GunSelection", "Weapons", "BackFromLoadoutBtn"}, {"MainMenu", "ExitBtn", "BackFromGunBtn"},
         "", [](MenuWorld& m) { EXPECT_TRUE(m.ui().LoadoutFromMain); }},
        {{"LoadoutBtn"}, "BackFromLoadoutBtn", {"MainMenu", "ExitBtn"}, {"GunSelection", "Weapons"},
         "Now User is in Main Menu From Weapons Selection", {}},
        {{"PlayBtn"}, "PlayBtnPractice", {"Loading"}, {}, "",
         [](MenuWorld& m) { EXPECT_EQ(m.stored("LastLevel"), 100); }},
        {{}, "SettingsBtn", {"Settings"}, {"ExitBtn"}, "User is in Settings", {}},
        {{"SettingsBtn"}, "BackFromSettingsBtn", {"ExitBtn"}, {"Settings"}, "Now User is in Main Menu From Settings", {}},
        {{}, "AboutUsBtn", {"MainMenu"}, {}, "Rate Clicked", {}},
        {{"SettingsBtn", "AboutBtn"}, "BackFromAboutUsBtn", {}, {"AboutUs"}, "Now User is in Main Menu From AboutUs", {}},
        {{}, "ExitBtn", {"ExitPanel"}, {}, "Now User is in Exit Selection", {}},
        {{"SettingsBtn"}, "BackFromRateUSBtn", {"ExitBtn"}, {}, "", {}},
        {{"PlayBtn"}, "BackFromRateUSBtn", {}, {"ExitBtn"}, "", {}},  // off the main panel
        {{"LoadoutBtn"}, "SNIPER_1", {"Sniper_1", "SNIPER_1_A"}, {"MP5_A", "LMG_2_A"}, "",
         [](MenuWorld& m) {
             // The previews share their buttons' names, so read them through the menu's fields.
             EXPECT_TRUE(m.ui().Sniper_1->shown());
             EXPECT_FALSE(m.ui().MP5->shown());
             EXPECT_FALSE(m.ui().LMG_2->shown());
         }},
        {{}, "Privacy-Policy", {"MainMenu"}, {}, "", {}},
    };
    // The weapon rows: each shows its own preview and highlight and hides the other five.
    const char* weaponButtons[] = {"MP5", "AK47_1", "M16_1", "LMG_1", "SNIPER_1", "LMG_2"};
    for (int k = 0; k < 6; ++k) {
        cases.push_back({{"LoadoutBtn"}, weaponButtons[k], {}, {}, "", [k](MenuWorld& m) {
                             game::MainUI& ui = m.ui();
                             const Ref<Object>* previews[] = {&ui.MP5, &ui.AK47_1, &ui.M16_1, &ui.LMG_1, &ui.Sniper_1, &ui.LMG_2};
                             const Ref<Object>* marks[] = {&ui.MP5_A,    &ui.AK47_1_A,   &ui.M16_1_A,
                                                           &ui.LMG_1_A, &ui.SNIPER_1_A, &ui.LMG_2_A};
                             for (int i = 0; i < 6; ++i) {
                                 EXPECT_EQ((*previews[i])->shown(), i == k) << "preview " << i;
                                 EXPECT_EQ((*marks[i])->shown(), i == k) << "highlight " << i;
                             }
                         }});
    }
    // The promotion rows open their product's store link (set here: a test build ships none).
    for (int k = 0; k < 2; ++k) {
        const std::string button = k == 0 ? "DesertConvoy" : "SkyPatrol";
        const std::string link = "https://promo.test/" + std::to_string(k);
        cases.push_back({{}, button, {"MainMenu"}, {}, "",
                         [link](MenuWorld& m) {
                             ASSERT_FALSE(m.world->device().opened_urls().empty());
                             EXPECT_EQ(m.world->device().opened_urls().back(), link);
                         },
                         [k, button, link](MenuWorld& m) {
                             EXPECT_EQ(k == 0 ? m.ui().PromoName1 : m.ui().PromoName2, button);
                             (k == 0 ? m.ui().PromoLink1 : m.ui().PromoLink2) = link;
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MenuWorld m;
        if (c.setup) c.setup(m);
        for (auto& b : c.before) ASSERT_TRUE(m.press(b)) << b;
        m.step();
        m.clicks();
        // A row with no control of its own on the menu (the rate-us card's back) is dispatched by name.
        if (c.button == "BackFromRateUSBtn") m.ui().ButtonClick(c.button);
        else ASSERT_TRUE(m.press(c.button));
        m.step();
        for (auto& s : c.shown) EXPECT_TRUE(m.shown(s)) << s;
        for (auto& h : c.hidden) EXPECT_FALSE(m.shown(h)) << h;
        if (!c.event.empty()) {
            EXPECT_EQ(m.events_named(c.event), 1);
        }
        EXPECT_GE(m.clicks(), 1) << "every button clicks";
        if (c.more) c.more(m);
    }
}

// The rows that show and hide the rectangle banner, read from what the ad kit puts on screen once
// the banner has had time to load.
TEST(MainMenu, RectangleBannerRowsPutItOnScreenAndTakeItOff) {
    struct Case {
        std::vector<std::string> before;
        std::string button;
        bool up;
        bool loadingShowsItsOwn = true;  // false: the loading panel's own banner call is switched off
    };
    const Case cases[] = {
        {{}, "SettingsBtn", true},
        {{"SettingsBtn"}, "BackFromSettingsBtn", false},
        {{}, "ExitBtn", true},  // dispatched as "Exit"
        {{"ExitBtn"}, "BackFromRateUSBtn", false},
        {{"SettingsBtn", "AboutBtn"}, "BackFromAboutUsBtn", false},
        // The launch asks for the banner itself, not only through the loading panel it shows.
        {{"PlayBtn", "ModeBtn", "LevelBtn"}, "PlayTheGame", true, false},
        {{"PlayBtn", "ModeBtn", "LevelBtn"}, "PlayTheGame", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + (c.loadingShowsItsOwn ? "" : " (loading panel's banner off)"));
        MenuWorld m;
        game::AdManager* ads = game::AdManager::Instance(*m.world);
        ads->aSAdmobRectangleBannerID = "rect";  // a test build ships no unit names
        if (!c.loadingShowsItsOwn) m.get("Loading").get<game::LoadingAd>()->set_enabled(false);
        for (auto& b : c.before) ASSERT_TRUE(m.press(b)) << b;
        m.step(45);
        if (c.button == "BackFromRateUSBtn") m.ui().ButtonClick(c.button);  // no control of its own here
        else ASSERT_TRUE(m.press(c.button));
        m.step(45);  // the kit's banner load takes half a second; the mission loads after three
        const auto banners = game::adkit::ad_kits(*m.world).screen().banners;
        const bool up = std::any_of(banners.begin(), banners.end(), [](auto& b) { return b.unit == "rect"; });
        EXPECT_EQ(up, c.up);
    }
}

TEST(MainMenu, CoinVideoAsksForTheRewardedSequence) {
    MenuWorld m;
    ASSERT_TRUE(m.press("OnRewardBtn"));
    // The kind of reward is stored beside the request. Sequence 2 sets this video apart from the 0
    // requested when the player moves between panels.
    EXPECT_EQ(m.world->store().get_string("RewardType", ""), "CoinReward");
    EXPECT_EQ(game::AdManager::Instance(*m.world)->requests().back().sequence, 2);
    EXPECT_EQ(m.events_named("User Requsted for 300 Coins Reward from Main Menu"), 1);
}

// The coin offer stores what the video pays for before asking for it, and reports the request
// only once it is made.
TEST(MainMenu, CoinVideoStoresItsRewardThenAsksThenReports) {
    MenuWorld m;
    auto probe = std::make_unique<ProbeStore>();
    ProbeStore& store = *probe;
    m.world->set_store(std::move(probe));
    // The rewarded sequence as shipped (a test build configures none); no video is loaded yet,
    // so the request loads one, and that load reads the consent from the store.
    game::AdManager* ads = game::AdManager::Instance(*m.world);
    ads->adSequences.assign(3, {});
    ads->adSequences[2].adSequence = {game::AdNetwork::ADMOBREWARDEDVIDEO};
    ads->adSequences[2].skipFirst = false;
    ads->aSAdmobRewardedID = "rewarded";
    const auto& journal = game::adkit::ad_kits(*m.world).journal().calls();
    const std::size_t before = journal.size();
    const std::string report = "User Requsted for 300 Coins Reward from Main Menu";
    struct Access {
        std::string key;
        bool write;
        std::size_t kitCalls;  // ad kit calls made since the press
        int reported;
    };
    std::vector<Access> seen;
    store.seen = [&](const std::string& key, bool write) {
        seen.push_back({key, write, journal.size() - before, m.events_named(report)});
    };
    ASSERT_TRUE(m.press("OnRewardBtn"));
    store.seen = [](const std::string&, bool) {};

    auto reward = std::find_if(seen.begin(), seen.end(), [](auto& a) { return a.write && a.key == "RewardType"; });
    ASSERT_NE(reward, seen.end());
    EXPECT_EQ(reward->kitCalls, 0u) << "stored before the request";
    EXPECT_EQ(reward->reported, 0);
    auto during = std::find_if(seen.begin(), seen.end(), [](auto& a) { return a.kitCalls > 0; });
    ASSERT_NE(during, seen.end()) << "the request reads the consent for its load";
    EXPECT_EQ(during->reported, 0) << "reported after the request";
    EXPECT_EQ(m.events_named(report), 1);
    EXPECT_EQ(ads->requests().back().sequence, 2);
    EXPECT_EQ(store.get_string("RewardType", ""), "CoinReward");
}

TEST(MainMenu, BackKeyOpensTheExitQuestionOnlyOnTheMainPanel) {
    MenuWorld m;
    m.step(1, "Escape");
    EXPECT_TRUE(m.shown("ExitPanel"));
    EXPECT_TRUE(m.ui().isGameExit);
    ASSERT_TRUE(m.press("ExitNoBtn"));
    // Escape is still down from the step above; it is let go so that the later one is a new press.
    m.world->input().key_up("Escape");
    m.step();
    EXPECT_FALSE(m.shown("ExitPanel"));
    EXPECT_FALSE(m.ui().isGameExit);
    EXPECT_FALSE(m.world->device().quit_requested());

    ASSERT_TRUE(m.press("PlayBtn"));
    m.step(3, "Escape");
    EXPECT_FALSE(m.shown("ExitPanel")) << "off the main panel the back key does nothing";

    // The Yes answer gets its own world, since the first one has moved on to the mode selection.
    MenuWorld q;
    q.step(1, "Escape");
    ASSERT_TRUE(q.press("ExitYesBtn"));
    EXPECT_TRUE(q.world->device().quit_requested());
    EXPECT_FALSE(q.shown("ExitPanel"));
}

TEST(MainMenu, ArrivalForTheNextLevelOpensTheLevelSelection) {
    MenuWorld m([](Store& s) {
        game::MainUI::isNextPressed = true;
        s.set_int("TotalGoldValue", 777);
        s.set_int("complete2", 1);
    });
    EXPECT_FALSE(m.shown("MainMenu"));
    EXPECT_TRUE(m.shown("LevelSelectionP"));
    EXPECT_FALSE(m.shown("ExitBtn"));
    EXPECT_TRUE(m.shown("TopBar"));
    EXPECT_EQ(m.text("Totalgold"), "777") << "the coin label shows the stored balance on every road";
    // Continue goes straight to the launch, with no shop on the way.
    ASSERT_TRUE(m.press("Levels1"));
    ASSERT_TRUE(m.press("LevelBtn"));
    EXPECT_TRUE(m.shown("Loading"));
    EXPECT_FALSE(m.shown("GunSelection"));
    EXPECT_EQ(m.stored("LastLevel"), 2);
}

}  // namespace
}  // namespace sp::testing
