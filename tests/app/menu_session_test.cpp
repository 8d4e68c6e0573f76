/*
 * Starts directly in the menu scene, without the first-run panels, and drives two missions and the
 * way home through one script. Six snapshots, read by position, follow the store and the static
 * flags: what the shop saves, which level each win opens, and how the NEXT flag is set and
 * cleared.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/statics.h"

namespace sp::testing {
namespace {

// From the menu through mode, level and shop to a won mission, NEXT into level 2, and HOME.
TEST(MenuSession, MenuToMissionNextLevelAndHome) {
    // Statics outlive a world: a win left there by an earlier test could satisfy the checks below,
    // so they are cleared before the new world is made.
    Statics::instance().reset_all();
    app::Options options;
    options.memory_store = true;
    auto world = app::make_world(options);
    std::ostringstream out, err;
    session::Runner runner(*world, out, err, 1.0f / 60.0f);
    // The autopilot is switched on once and still plays after NEXT, so the 170 seconds have to
    // cover the start and the whole fight of level 2.
    std::istringstream in(R"({"do":"scene","index":1}
{"do":"frames","n":3}
{"do":"press","name":"PlayBtn"}
{"do":"press","name":"ModeBtn"}
{"do":"press","name":"Levels0"}
{"do":"press","name":"LevelBtn"}
{"do":"press","name":"AK47_1"}
{"do":"press","name":"buyButton"}
{"do":"snapshot"}
{"do":"press","name":"PlayTheGame"}
{"do":"seconds","s":5}
{"do":"snapshot"}
{"do":"autopilot","on":true}
{"do":"seconds","s":150}
{"do":"snapshot"}
{"do":"press","name":"nextbtn"}
{"do":"frames","n":3}
{"do":"snapshot"}
{"do":"seconds","s":170}
{"do":"snapshot"}
{"do":"press","name":"HomeBtn"}
{"do":"frames","n":3}
{"do":"snapshot"}
)");
    ASSERT_EQ(runner.run(in), 0) << err.str();
    std::vector<nlohmann::json> s;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) s.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(s.size(), 6u);

    const auto& shop = s[0];
    EXPECT_EQ(shop["scene"], 1);
    EXPECT_EQ(shop["store"]["ints"]["SelectedWeapon"], 1);
    EXPECT_EQ(shop["store"]["ints"]["TotalGoldValue"], 2000);
    EXPECT_EQ(shop["store"]["ints"]["LastLevel"], 1);

    const auto& brief = s[1];
    EXPECT_EQ(brief["scene"], 2);
    EXPECT_TRUE(brief["objects"]["ObjectivesPanel"]["shown"]);

    const auto& won = s[2];
    EXPECT_TRUE(won["statics"]["GameController.isLevelComplete"]) << "the autopilot wins level 1";
    EXPECT_EQ(won["store"]["ints"]["complete2"], 1);

    const auto& next = s[3];
    EXPECT_EQ(next["scene"], 2);
    EXPECT_EQ(next["store"]["ints"]["LastLevel"], 2);
    EXPECT_EQ(next["statics"]["LevelSelection.selectedLvlIdx"], 2);
    EXPECT_EQ(next["statics"]["MainUI.isNextPressed"], true);

    const auto& won2 = s[4];
    EXPECT_TRUE(won2["statics"]["GameController.isLevelComplete"]) << "and level 2";
    EXPECT_EQ(won2["store"]["ints"]["complete3"], 1);

    const auto& home = s[5];
    EXPECT_EQ(home["scene"], 1);
    EXPECT_TRUE(home["objects"]["MainMenu"]["shown"]);
    // The two wins have set complete2 and complete3, so together with level 1 the count stands at
    // three of 18.
    EXPECT_EQ(home["objects"]["LevelsProgressText"]["text"], "03/18");
    EXPECT_EQ(home["statics"]["MainUI.isNextPressed"], false);
}

}  // namespace
}  // namespace sp::testing
