// Aircraft in the campaign: which levels send them, how bad entries are reported, and level 2
// won in the mission scene by bringing down its helicopter last.

#include <gtest/gtest.h>

#include <fstream>

#include "content/level_data.h"
#include "engine/core/paths.h"
#include "aircraft/F16Behaviour.h"
#include "aircraft/HeliBehaviour.h"
#include "combat/EnemyDamage.h"
#include "tests/combat/mission_session_run.h"
#include "tests/mission/mission_world.h"

namespace sp::game::testing {
namespace {

using nlohmann::json;

// Reads the file again on each call, so a caller can alter its copy without affecting the next
// one.
json shipped_json() {
    std::ifstream in(content_path("levels.json"));
    return json::parse(in);
}

// The list is zero-based: levels[1] is level 2, and the loop from index 2 covers level 3 onwards.
// The minimum counts leave room to rearrange the campaign, while level 2 must keep exactly one
// helicopter.
TEST(LevelAircraft, HelicoptersFromLevelTwoOnAndJetStrikesInLaterLevels) {
    const auto& levels = content::shipped_campaign().levels;
    ASSERT_EQ(levels[1].aircraft.helicopters.size(), 1u);
    int later_helis = 0, jet_levels = 0, destructible_jets = 0;
    for (std::size_t i = 2; i < levels.size(); ++i) {
        const auto& a = levels[i].aircraft;
        if (!a.helicopters.empty()) {
            ++later_helis;
            EXPECT_FALSE(levels[i].enemies.empty()) << "level " << i + 1 << ": helicopters fly beside soldiers";
        }
        if (!a.jets.empty()) ++jet_levels;
        for (auto& j : a.jets) destructible_jets += j.hitPoints.has_value();
    }
    EXPECT_GE(later_helis, 4);
    EXPECT_GE(jet_levels, 3);
    EXPECT_GE(destructible_jets, 1);
    for (auto& l : levels)
        for (auto& h : l.aircraft.helicopters) EXPECT_GE(h.waypoints.size(), 2u);
}

// Each case breaks one field of an otherwise shipped campaign and expects the parser to refuse it
// with a message giving the level, counted from 1, and the field with its index, counted from 0.
TEST(LevelAircraft, BadEntriesNameTheLevelAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* message;
    };
    // Returns a reference into the document, so the assignments in the cases change the copy about
    // to be parsed. It relies on level 2 having a helicopter.
    auto heli = [](json& d) -> json& { return d["levels"][1]["helicopters"][0]; };
    const Case cases[] = {
        {"one waypoint", [&](json& d) { heli(d)["waypoints"] = {{0, 0}}; },
         "level 2: field \"helicopters[0].waypoints\" must list at least two points"},
        {"waypoint outside", [&](json& d) { heli(d)["waypoints"][1] = {0, 400}; },
         "level 2: field \"helicopters[0].waypoints[1]\" lies outside the arena"},
        {"on the ground", [&](json& d) { heli(d)["position"] = {0, 0, 0}; },
         "level 2: field \"helicopters[0].position\" must be above the ground"},
        {"no speed", [&](json& d) { heli(d)["speed"] = 0; }, "level 2: field \"helicopters[0].speed\" must be positive"},
        {"fractional hit points", [&](json& d) { heli(d)["hitPoints"] = 2.5; },
         "level 2: field \"helicopters[0].hitPoints\" must be a whole number from 1 to 1000000"},
        {"jets not a list", [](json& d) { d["levels"][3]["jets"] = 3; }, "level 4: field \"jets\" must be a list"},
        {"jet without place", [](json& d) { d["levels"][3]["jets"] = {json::object()}; },
         "level 4: field \"jets[0].position\" is missing"},
    };
    // A fresh document for each case keeps one broken field from hiding the next.
    for (const Case& c : cases) {
        json d = shipped_json();
        c.spoil(d);
        try {
            content::parse_campaign(d, "content/levels.json");
            // Reached only if parsing did not throw. An exception of another type is not caught
            // here and fails the whole test.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const content::LevelDataError& e) {
            // Only a part of the text is looked for, so the error may carry more around it, such
            // as the file name.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Walks the campaign data beside the built world: object names use the zero-based level and
// aircraft numbers, so Enemy1_Helicopter0 is the first helicopter of level 2. Jets of every level
// are looked up, not just those of the level the world was made for.
TEST(LevelAircraft, JetsAreDestructibleOnlyWhereTheLevelSaysAndAircraftAttackThePlayer) {
    sp::testing::MissionWorld m(15);
    const auto& levels = content::shipped_campaign().levels;
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (std::size_t k = 0; k < levels[i].aircraft.jets.size(); ++k) {
            Object& jet = m.get("Enemy" + std::to_string(i) + "_Jet" + std::to_string(k));
            SCOPED_TRACE(jet.name());
            // The damage component must be there exactly when the level gives hit points; a jet
            // without them has nothing to take damage.
            EXPECT_EQ(jet.get<EnemyDamage>() != nullptr, levels[i].aircraft.jets[k].hitPoints.has_value());
            ASSERT_NE(jet.get<F16Behaviour>(), nullptr);
            EXPECT_EQ(jet.get<F16Behaviour>()->playerPos.get(), &m.get("FPS Player"));
            // What a pass fires and what a kill leaves are built with the mission.
            ASSERT_TRUE(jet.get<F16Behaviour>()->missilePool);
            EXPECT_NE(jet.get<F16Behaviour>()->missilePool->object().parent(), &jet) << "missiles do not follow the jet";
            // A wreck is expected only for a jet that can be destroyed, and it must exist already
            // but stay inactive until the kill.
            if (auto* damage = jet.get<EnemyDamage>()) {
                ASSERT_TRUE(damage->wreck);
                EXPECT_FALSE(damage->wreck->active_self());
            }
        }
    Object& heli = m.get("Enemy1_Helicopter0");
    ASSERT_NE(heli.get<HeliBehaviour>(), nullptr);
    EXPECT_EQ(heli.get<HeliBehaviour>()->wayPoints.size(), levels[1].aircraft.helicopters[0].waypoints.size());
    EXPECT_FLOAT_EQ(heli.get<EnemyDamage>()->hitpoints, static_cast<float>(levels[1].aircraft.helicopters[0].hitPoints));
    // Its rockets and their bursts are built with the mission too, for its level (filled when it is played).
    ASSERT_TRUE(heli.get<HeliBehaviour>()->rocketPool);
    ASSERT_TRUE(heli.get<HeliBehaviour>()->blastPool);
    // This is the configured size, one full salvo, not the number of rockets already made.
    EXPECT_EQ(heli.get<HeliBehaviour>()->rocketPool->size, HeliBehaviour::kSalvoRockets);
    EXPECT_NE(heli.get<HeliBehaviour>()->blastPool->object().parent(), &heli);
}

TEST(LevelAircraft, ScriptedSessionWinsLevelTwoByDestroyingTheHelicopterLast) {
    std::string errors;
    // Four snapshots follow: in flight, after the soldiers fall, one frame after the helicopter's
    // second hit, and five seconds later. The script says level 2 where object names say Enemy1,
    // and the helicopter takes 150 twice, 300 in all.
    auto snaps = run_session(R"({"do":"mission","level":2}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"seconds","s":3}
{"do":"snapshot"}
{"do":"damage","object":"Enemy1_Soldier0","amount":500}
{"do":"damage","object":"Enemy1_Soldier1","amount":500}
{"do":"damage","object":"Enemy1_Soldier2","amount":500}
{"do":"seconds","s":3}
{"do":"snapshot"}
{"do":"damage","object":"Enemy1_Helicopter0","amount":150}
{"do":"damage","object":"Enemy1_Helicopter0","amount":150}
{"do":"frames","n":1}
{"do":"snapshot"}
{"do":"seconds","s":5}
{"do":"snapshot"}
)",
                             &errors);
    ASSERT_EQ(snaps.size(), 4u) << errors;
    const json& flying = snaps[0];
    EXPECT_EQ(flying["statics"]["CharacterDamage.totalEnemies"], 4);  // three soldiers and the helicopter
    EXPECT_TRUE(flying["objects"]["Enemy1_Helicopter0"]["shown"].get<bool>());
    EXPECT_GT(flying["objects"]["Enemy1_Helicopter0"]["position"][1].get<float>(), 15.0f);
    EXPECT_FALSE(flying["objects"]["HelicopterWreck"]["shown"].get<bool>()) << "the wreck waits hidden";

    const json& soldiers_down = snaps[1];
    // Four enemies less three soldiers leaves one, so the level must not be complete yet.
    EXPECT_EQ(soldiers_down["statics"]["CharacterDamage.EnemyCount"], 1);
    EXPECT_FALSE(soldiers_down["objects"]["LevelCompletePanel"]["shown"].get<bool>());

    const json& shot_down = snaps[2];
    // The helicopter's object is gone from the snapshot altogether, while its wreck, hidden until
    // now, is shown in its place.
    EXPECT_FALSE(shot_down["objects"].contains("Enemy1_Helicopter0"));
    EXPECT_TRUE(shot_down["objects"]["HelicopterWreck"]["shown"].get<bool>());
    EXPECT_EQ(shot_down["statics"]["CharacterDamage.EnemyCountForKills"], 4);

    const json& won = snaps[3];
    EXPECT_TRUE(won["objects"]["LevelCompletePanel"]["shown"].get<bool>());
    // The key carries the number of the following level: winning level 2 writes complete3.
    EXPECT_EQ(won["store"]["ints"]["complete3"], 1);
}


// What a level's aircraft use is there only in that level, and a script reaches only what is shown:
// once level 2's helicopter is down, no other level's helicopter stands in for it.
TEST(LevelAircraft, AircraftPartsComeWithTheirLevelAndScriptsReachOnlyShownOnes) {
    sp::testing::MissionWorld m(2);
    m.step();
    const auto& levels = content::shipped_campaign().levels;
    int checked = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The world is made for level 2, which is index 1. Everything belonging to the other
        // indexes must exist but not be shown.
        const bool played = i == 1;
        const std::string group = "Enemy" + std::to_string(i);
        for (std::size_t k = 0; k < levels[i].aircraft.helicopters.size(); ++k) {
            auto* heli = m.get(group + "_Helicopter" + std::to_string(k)).get<HeliBehaviour>();
            SCOPED_TRACE(heli->name());
            // The count is checked only for the level being played, since the pools of other
            // levels are filled when those are played.
            if (played) {
                EXPECT_EQ(heli->rocketPool->count(), HeliBehaviour::kSalvoRockets) << "filled before play";
            }
            EXPECT_EQ(heli->rocketPool->object().shown(), played);
            EXPECT_EQ(heli->blastPool->object().shown(), played);
            for (auto& wp : heli->wayPoints) EXPECT_EQ(wp->shown(), played);
            ++checked;
        }
        for (std::size_t k = 0; k < levels[i].aircraft.jets.size(); ++k) {
            auto* jet = m.get(group + "_Jet" + std::to_string(k)).get<F16Behaviour>();
            EXPECT_EQ(jet->missilePool->object().shown(), played) << jet->name();
            ++checked;
        }
    }
    // Keeps the test from passing on empty loops if the campaign lost its aircraft.
    EXPECT_GT(checked, 5);

    std::string errors;
    // Damage is aimed at a component type rather than a named object. The fifth command hits level
    // 2's helicopter for 300 and brings it down, so the seventh, one frame later, must find no
    // shown match.
    auto snaps = run_session(R"({"do":"mission","level":2}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"seconds","s":1}
{"do":"damage","component":"HeliBehaviour","amount":300}
{"do":"frames","n":1}
{"do":"damage","component":"HeliBehaviour","amount":300}
{"do":"snapshot"}
)",
                             &errors);
    // The failing command ends the session before its snapshot, so the list stays empty.
    EXPECT_TRUE(snaps.empty());
    EXPECT_NE(errors.find("no shown component \"HeliBehaviour\""), std::string::npos) << errors;
    // An error on the fifth command would mean the first hit had already found nothing, and the
    // message checked above would then prove nothing.
    EXPECT_EQ(errors.find("line 5"), std::string::npos) << "the first hit found level 2's helicopter: " << errors;
}

}  // namespace
}  // namespace sp::game::testing
