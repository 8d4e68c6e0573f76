/*
 * Drives the sound and music players and the menu record inside test worlds, and reads the results
 * from the store, the audio source, the list of played clips and the analytics events. A mission
 * test steps or starts its world first, then reaches the players through static handles. Those
 * handles and the selected level index are shared by the whole process, while store keys such as
 * isMusicOff are what carries a choice into the next launch.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "frontend/MainUI.h"
#include "frontend/MusicController.h"
#include "frontend/SoundController.h"
#include "tests/mission/mission_world.h"

namespace sp::testing {
namespace {

using game::MusicController;
using game::SoundController;

// Mute on the source and isMusicOff in the store are separate states: resumeGame() clears the
// first and leaves the second at 1, so the two disagree until the next launch.
TEST(MissionMusic, PauseMutesAndResumePlaysWhateverTheStoredSwitchSays) {
    MissionWorld m(1, [](Store& s) { s.set_int("isMusicOff", 1); });
    m.start();
    auto& src = *MusicController::Music->audiosource;
    EXPECT_TRUE(src.mute) << "the stored switch is applied at start";
    EXPECT_TRUE(src.is_playing()) << "the music loop runs, muted";
    EXPECT_TRUE(src.loop);
    m.back_key();
    EXPECT_TRUE(src.mute);
    m.gc().resumeGame();
    EXPECT_FALSE(src.mute) << "resume unmutes";
    EXPECT_EQ(m->store().get_int("isMusicOff", 0), 1) << "but the switch stays";
    // The next launch applies the stored switch again.
    MissionWorld next(1, [](Store& s) { s.set_int("isMusicOff", 1); });
    next.step();
    // The first world left its source unmuted, so a muted one here comes from the second launch
    // applying the switch.
    EXPECT_TRUE(MusicController::Music->audiosource->mute);
}

TEST(MissionMusic, PlayersSurviveReloadsAndStayUnique) {
    MissionWorld m(1);
    m.step();
    SoundController* sound = SoundController::Sound.get();
    MusicController* music = MusicController::Music.get();
    ASSERT_TRUE(sound && music);
    for (int i = 0; i < 2; ++i) {
        m.gc().Restart();
        m.step(2);
    }
    EXPECT_EQ(SoundController::Sound.get(), sound);
    EXPECT_EQ(MusicController::Music.get(), music);
    // Equal pointers would not reveal an extra copy brought in by a reload; the counts do.
    EXPECT_EQ(m->find_components<SoundController>(true).size(), 1u);
    EXPECT_EQ(m->find_components<MusicController>(true).size(), 1u);
}

TEST(MissionMusic, VolumeStepsAndSwitch) {
    MissionWorld m(1);
    m.step();
    MusicController& music = *MusicController::Music;
    music.lowVolume();
    EXPECT_FLOAT_EQ(music.audiosource->volume, 0.15f);
    music.fullVolume();
    EXPECT_FLOAT_EQ(music.audiosource->volume, 0.4f);
    music.changeState();
    EXPECT_EQ(m->store().get_int("isMusicOff", 0), 1);
    EXPECT_TRUE(music.audiosource->mute);
    music.changeState();
    // The fallback is the opposite of the expected value, here 1 against 0, so a missing key fails
    // the check instead of passing by default.
    EXPECT_EQ(m->store().get_int("isMusicOff", 1), 0);
    music.BG_menu();
    ASSERT_TRUE(music.audiosource->clip);
    EXPECT_EQ(music.audiosource->clip->name, "menu_music");
}

TEST(MissionSound, ClipsPlayAsOneShotsAndMuteIsStored) {
    MissionWorld m(1);
    m.step();
    // take_played() hands over what was played since the last call, so calling this helper also
    // clears the list for the next check.
    auto played = [&] {
        std::vector<std::string> clips;
        for (auto& p : m->system<AudioSystem>()->take_played())
            if (p.value("one_shot", false)) clips.push_back(p["clip"]);
        return clips;
    };
    played();
    SoundController& s = *SoundController::Sound;
    s.Click();
    s.Counter();
    s.VictoryGreatJob();
    m.step();
    EXPECT_EQ(played(), (std::vector<std::string>{"click", "counter_tick", "victory_great_job"}));
    s.SoundOFF();
    EXPECT_TRUE(s.audiosource->mute);
    EXPECT_EQ(m->store().get_int("isSoundOff", 0), 1) << "the choice is kept for the next launch";
    m.start();
    played();
    m.back_key();
    EXPECT_EQ(played(), std::vector<std::string>{"click"}) << "pause clicks";
}

TEST(MenuRecord, GameStartsOnlyPlayableLevels) {
    struct Case {
        int level;
        bool unlocked;
        bool starts;
    };
    for (Case c : {Case{1, false, true}, Case{5, false, false}, Case{5, true, true}}) {
        TestWorld w;
        if (c.unlocked) w->store().set_int("complete" + std::to_string(c.level), 1);
        game::MainUI& record = game::MainUI::Record(*w);
        record.Game(c.level);
        EXPECT_EQ(w->store().has_key("LastLevel"), c.starts) << c.level;
        // The index is static and the first case leaves it at 1, so the -1 expected for locked
        // level 5 also shows that an earlier selection does not linger.
        EXPECT_EQ(game::LevelSelection::selectedLvlIdx, c.starts ? c.level : -1);
        std::size_t expected_events = c.starts ? 2 : 0;
        std::size_t custom = 0;
        for (auto& e : w->analytics().events())
            if (e.service == "custom") ++custom;
        EXPECT_EQ(custom, expected_events);
        if (c.starts) {
            // The list is not filtered by service here, so for level 5 nothing may be recorded
            // before lvl_Level5_Selected or after "User Started Level # 5".
            EXPECT_EQ(w->analytics().events().front().name, "lvl_Level" + std::to_string(c.level) + "_Selected");
            EXPECT_EQ(w->analytics().events().back().name, "User Started Level # " + std::to_string(c.level));
        }
    }
}

TEST(MenuRecord, OutlivesSceneLoadsAndANewOneTakesOver) {
    MissionWorld m(1);
    game::MainUI& first = game::MainUI::Record(*m);
    first.MultiplayerMode = true;
    m.gc().Restart();
    m.step();
    ASSERT_TRUE(game::MainUI::Instance);
    EXPECT_TRUE(game::MainUI::Instance->MultiplayerMode);
    EXPECT_TRUE(m.gc().isTDM) << "the mission reads the mode from the record";
    game::MainUI& second = m->create("MenuController").add<game::MainUI>();
    second.TakeOverInstance();
    m.step();
    EXPECT_EQ(game::MainUI::Instance.get(), &second);
    // One record remains and it is the second, so the reference to the first is dangling from here
    // on.
    EXPECT_EQ(m->find_components<game::MainUI>(true).size(), 1u);
}

}  // namespace
}  // namespace sp::testing
