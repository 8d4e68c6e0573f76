// The pause and completion panels show the state they change: the chosen ON/OFF button, the
// slider's value, and the stored balance once a doubled reward is paid.

#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "engine/ui/choice_pair.h"
#include "tests/mission/ad_screens.h"

namespace sp::testing {
namespace {

bool amber(Object& button) {
    const Color& c = button.get<Image>()->color;
    return c.r > 0.95f && c.g > 0.6f && c.g < 0.75f && c.b < 0.05f;
}

TEST(MissionPanels, PauseShowsTheChosenSettingAndTheSliderValue) {
    AdScreenSession s;
    ASSERT_TRUE(s.run({"paused", R"({"do":"set","key":"isMusicOff","int":1}
{"do":"mission","level":1}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2}
{"do":"key","key":"Escape"}
{"do":"frames","n":3}
{"do":"ad_close"}
{"do":"frames","n":1})"}))
        << s.err.str();
    World& w = *s.world;
    auto get = [&](const char* name) -> Object& { return *w.find_any(name); };
    // The stored setting decides which music button is lit when the panel opens.
    EXPECT_FALSE(amber(get("MusicOnBtn")));
    EXPECT_TRUE(amber(get("MusicOffBtn")));
    ASSERT_TRUE(s.run({"choose", R"({"do":"press","name":"MusicOnBtn"}
{"do":"press","name":"VibOffBtn"}
{"do":"slide","name":"sensitivitySlider","value":7.4}
{"do":"frames","n":1})"}))
        << s.err.str();
    EXPECT_TRUE(amber(get("MusicOnBtn")));
    EXPECT_FALSE(amber(get("MusicOffBtn")));
    EXPECT_EQ(w.store().get_int("isMusicOff", -1), 0);
    EXPECT_TRUE(amber(get("VibOffBtn")));
    EXPECT_FALSE(amber(get("VibOnBtn")));
    EXPECT_EQ(get("sensitivityValue").get<Label>()->text, "7.4");
    // QUIT has a row of its own, below the vibration row.
    EXPECT_GT(rect_of(get("QuitBtn")).y, rect_of(get("VibOffBtn")).y + rect_of(get("VibOffBtn")).h);
}

TEST(MissionPanels, CompletionCoinLabelShowsTheStoredBalanceAfterTheDoubling) {
    AdScreenSession s;
    for (const AdScreenStep& step : ad_screen_steps()) ASSERT_TRUE(s.run(step)) << s.err.str();
    World& w = *s.world;
    ASSERT_TRUE(w.find_any("x2Btn")->shown());
    ASSERT_TRUE(s.run({"doubled", R"({"do":"press","name":"x2Btn"}
{"do":"frames","n":2}
{"do":"ad_result","result":"finished"}
{"do":"frames","n":2})"}))
        << s.err.str();
    int stored = w.store().get_int("TotalGoldValue", -1);
    EXPECT_GT(stored, 5000 + 1100);
    EXPECT_EQ(w.find_any("Totalgold")->get<Label>()->text, std::to_string(stored));
    EXPECT_EQ(w.find_any("RewardCaption")->get<Label>()->text, "Reward");
}

}  // namespace
}  // namespace sp::testing
