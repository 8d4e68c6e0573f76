/*
 * Checks the look of campaign levels (hour, weather and prop layout) from the data up to the
 * running world. The first tests need no world: they compare neighbouring levels of the shipped
 * campaign and feed small hand-made campaigns to the parser. The later ones start missions
 * headless and ask the physics, navigation and lights what the look became. They choose their
 * level or prop by searching the shipped data, so a campaign edit can leave them without a
 * subject, which an assertion then reports.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/level_data.h"
#include "content/mission_scene.h"
#include "engine/graphics/lighting.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "frontend/MainUI.h"
#include "mission/mission_start.h"
#include "tests/support/test_world.h"

namespace sp::testing {
namespace {

using content::CampaignData;
using content::PropKind;
using content::TimeOfDay;
using nlohmann::json;

TEST(LevelLook, NoTwoConsecutiveLevelsLookAlikeAndEveryHourIsPlayed) {
    const CampaignData& d = content::shipped_campaign();
    std::set<TimeOfDay> hours;
    std::set<content::Weather> weathers;
    for (std::size_t i = 0; i < d.levels.size(); ++i) {
        const content::LevelLook& look = d.levels[i].look;
        hours.insert(look.time);
        weathers.insert(look.weather);
        EXPECT_FALSE(look.props.empty()) << "level " << i + 1 << " has no props";
        // The first level has no predecessor; without this skip the next line would index
        // levels[-1].
        if (i == 0) continue;
        const content::LevelLook& before = d.levels[i - 1].look;
        EXPECT_NE(look.time, before.time) << "levels " << i << " and " << i + 1 << " share their hour";
        EXPECT_NE(look.props, before.props) << "levels " << i << " and " << i + 1 << " share their props";
    }
    // Four hours and two weathers are the full lists the parser's messages in the next test name,
    // so a set of this size means none goes unused.
    EXPECT_EQ(hours.size(), 4u);
    EXPECT_EQ(weathers.size(), 2u);
}

// Builds the smallest campaign these tests need: 18 levels that share one soldier, one start point
// and the given look. Two layouts are bad on purpose. "on_post" puts a wreck at (11, 21), about
// 1.4 from the soldier at (10, 20), and "on_start" puts sandbags 1 from the start at (0, -80).
json campaign_with_look(const json& look) {
    json levels = json::array();
    for (int l = 1; l <= 18; ++l)
        levels.push_back({{"level", l},
                          {"start", {0, 0, -80}},
                          {"enemies", {{{"position", {10, 0, 20}}, {"hitPoints", 100}, {"weapon", "AK-47"}}}},
                          {"look", look}});
    return {{"arena",
             {{"size", 200},
              {"water", {{"center", {50, 0, 40}}, {"size", {20, 20}}}},
              {"buildings", json::array()},
              {"cover", json::array()},
              {"prop_layouts",
               {{"yard", {{{"kind", "wall"}, {"at", {-30, 0, 0}}, {"yaw", 45}}, {{"kind", "barrels"}, {"at", {30, 0, 0}}}}},
                {"on_post", {{{"kind", "wreck"}, {"at", {11, 0, 21}}}}},
                {"on_start", {{{"kind", "sandbags"}, {"at", {0, 0, -79}}}}}}}}},
            {"levels", levels}};
}

TEST(LevelLook, LooksAreReadAndBadOnesAreNamed) {
    CampaignData ok = content::parse_campaign(campaign_with_look({{"time", "night"}, {"weather", "dust haze"}, {"props", "yard"}}),
                                              "levels.json");
    // Index 4 is level 5; since the levels share one look, any of them would do.
    EXPECT_EQ(ok.levels[4].look.time, TimeOfDay::Night);
    EXPECT_EQ(ok.levels[4].look.weather, content::Weather::DustHaze);
    ASSERT_EQ(ok.arena.prop_layouts.at("yard").size(), 2u);
    EXPECT_EQ(ok.arena.prop_layouts.at("yard")[1].kind, PropKind::Barrels);
    EXPECT_FLOAT_EQ(ok.arena.prop_layouts.at("yard")[0].yaw, 45.0f);

    struct Case {
        json look;
        const char* message;
    };
    // Each look has a single bad field. All 18 levels carry it, and the expected messages name
    // level 1, so the first bad level is the one reported.
    const Case cases[] = {
        {{{"time", "teatime"}}, "level 1: field \"look.time\" must be one of dawn, noon, dusk, night"},
        {{{"weather", "snow"}}, "level 1: field \"look.weather\" must be clear or dust haze"},
        {{{"props", "harbour"}}, "level 1: field \"look.props\" names no layout in arena.prop_layouts"},
        {{{"props", "on_post"}}, "level 1: field \"look.props\" puts a prop (0) on soldier 0"},
        {{{"props", "on_start"}}, "level 1: field \"look.props\" puts a prop (0) on the start point"},
    };
    for (const Case& c : cases) {
        try {
            content::parse_campaign(campaign_with_look(c.look), "levels.json");
            // Reached only when parsing returns normally. An exception of another type passes the
            // catch below and fails the test as well.
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const content::LevelDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A layout no level uses is still checked.
    json d = campaign_with_look({{"props", "yard"}});
    d["arena"]["prop_layouts"]["bad_kind"] = {{{"kind", "tank"}, {"at", {0, 0, 0}}}};
    EXPECT_THROW(content::parse_campaign(d, "levels.json"), content::LevelDataError);
}

// A mission of this level, built headless as the menu starts it.
void start(TestWorld& w, game::MissionChoice choice) {
    // The scene must be registered before start_mission. The assertion returns from this helper
    // alone, so after a failed start the calling test still runs on.
    content::register_mission_scene();
    game::MainUI::Record(*w).MultiplayerMode = false;
    ASSERT_TRUE(game::start_mission(*w, choice));
}

TEST(LevelLook, PropsAreSolidAndTheNavigationMeshGoesRoundThem) {
    const CampaignData& d = content::shipped_campaign();
    const auto& layout = d.arena.prop_layouts.at(d.levels[0].look.props);
    const content::PropSpec* wall = nullptr;
    // The reference matters: wall must point into the campaign's own layout, not at a loop copy.
    // The last match wins.
    for (const auto& p : layout)
        if (p.kind == PropKind::Wall || p.kind == PropKind::Wreck) wall = &p;
    ASSERT_NE(wall, nullptr) << "level 1's layout has a wall or a wreck to test with";

    TestWorld w;
    start(w, game::MissionChoice::campaign(1));
    PhysicsWorld* physics = w->system<PhysicsWorld>();
    ASSERT_NE(physics, nullptr);
    auto hit = physics->raycast(wall->at + glm::vec3(0, 10, 0), {0, -1, 0});
    ASSERT_TRUE(hit) << "the prop's collider stands in the headless world";
    EXPECT_GT(hit->point.y, 0.5f) << "the ray met the prop, not the ground";
    NavWorld* nav = NavWorld::of(*w);
    ASSERT_TRUE(nav && nav->has_mesh());
    // The nearest walkable ground lies beyond the prop's edge, not under its middle.
    auto off = [](const std::optional<glm::vec3>& p, glm::vec3 at) {
        // Only the distance on the ground counts, height is ignored. When no point is found the
        // result is 1e9, so a prop with no walkable ground near it passes too.
        return p ? glm::length(glm::vec2(p->x - at.x, p->z - at.z)) : 1e9f;
    };
    EXPECT_GT(off(nav->nearest_point(wall->at, 2.0f), wall->at), 0.5f) << "no walkable ground under the prop";

    // Team deathmatch keeps the open arena.
    TestWorld tdm;
    content::register_mission_scene();
    ASSERT_TRUE(game::start_mission(*tdm, game::MissionChoice::team_deathmatch(0)));
    EXPECT_EQ(tdm->find("Prop0"), nullptr);
}

TEST(LevelLook, NightLightsLampsAndTheWeaponWhileDaylightLightsNone) {
    const CampaignData& d = content::shipped_campaign();
    // Zero stands for not found, which works because levels count from 1. The !night and !day
    // tests keep the first level of each kind.
    int night = 0, day = 0;
    for (std::size_t i = 0; i < d.levels.size(); ++i) {
        if (d.levels[i].look.time == TimeOfDay::Night && !night) night = static_cast<int>(i) + 1;
        if (d.levels[i].look.time == TimeOfDay::Noon && !day) day = static_cast<int>(i) + 1;
    }
    ASSERT_TRUE(night && day);
    for (int level : {night, day}) {
        SCOPED_TRACE(level);
        TestWorld w;
        start(w, game::MissionChoice::campaign(level));
        int lamps = 0;
        // Counts point lights of the whole world, wherever they hang, so one left burning at noon
        // would break the zero expected below.
        w->for_each_component<PointLight>([&](PointLight&) { ++lamps; });
        auto* sun = w->find_component<DirectionalLight>();
        ASSERT_NE(sun, nullptr);
        EXPECT_TRUE(sun->owns_sky);
        if (level == night) {
            EXPECT_GE(lamps, 5);
            EXPECT_NE(w->find("WeaponLight"), nullptr);
            EXPECT_GT(sun->stars, 0.0f);
            EXPECT_LT(sun->intensity, 0.5f);
        } else {
            EXPECT_EQ(lamps, 0);
            EXPECT_EQ(sun->stars, 0.0f);
        }
    }
}

}  // namespace
}  // namespace sp::testing
