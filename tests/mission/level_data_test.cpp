/*
 * Checks the reader of the campaign file: the shipped data must load with its eighteen levels in
 * order, and bad data must raise LevelDataError with a message that leads to the mistake. A small
 * valid document is built in memory, damaged in one place per case and parsed, and the error text
 * is compared. Faults in the file itself, such as truncated text, go through load_campaign,
 * because they occur before there is a document to parse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/level_data.h"

namespace sp::content {
namespace {

using nlohmann::json;

// Builds a minimal document that the parser accepts: eighteen levels with one soldier each, and
// empty lists for buildings and cover. Tighter rules in the parser must be matched here, or the
// cases below would fail for the wrong reason.
json valid_campaign() {
    json levels = json::array();
    for (int l = 1; l <= 18; ++l)
        levels.push_back({{"level", l},
                          {"start", {0, 0, -80}},
                          {"enemies", {{{"position", {10, 0, 20}}, {"hitPoints", 100}, {"weapon", "AK-47"}}}}});
    return {{"arena",
             {{"size", 200},
              {"water", {{"center", {50, 0, 40}}, {"size", {20, 20}}}},
              {"buildings", json::array()},
              {"cover", json::array()}}},
            {"levels", levels}};
}

TEST(LevelData, ShippedFileHoldsEighteenLevels) {
    const CampaignData& d = shipped_campaign();
    // Stops the test on a wrong count, because the loop below indexes all eighteen entries.
    ASSERT_EQ(d.levels.size(), 18u);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(d.levels[i].level, i + 1);
    EXPECT_FALSE(d.arena.buildings.empty());
    EXPECT_FALSE(d.arena.cover.empty());
}

TEST(LevelData, BadDataNamesTheFileTheLevelAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* message;
    };
    // Messages count levels from 1 but list entries from 0, so levels[3] is reported as level 4
    // with enemies[0]. The value 4294967297 is 2^32 + 1, which would become a valid 1 if cut to 32
    // bits, so the range must be checked before narrowing. 1e39 is too large for a float, while
    // 1e30 fits in one but exceeds the coordinate limit. The building case starts from an empty
    // list; the JSON library creates the entry when it is indexed.
    const Case cases[] = {
        {"missing hit points", [](json& d) { d["levels"][3]["enemies"][0].erase("hitPoints"); },
         "levels.json: level 4: field \"enemies[0].hitPoints\" is missing"},
        {"negative hit points", [](json& d) { d["levels"][0]["enemies"][0]["hitPoints"] = -5; },
         "level 1: field \"enemies[0].hitPoints\" must be a whole number from 1 to 1000000"},
        {"unknown weapon", [](json& d) { d["levels"][17]["enemies"][0]["weapon"] = "Banana"; },
         "level 18: field \"enemies[0].weapon\" must name a soldier weapon"},
        {"start outside", [](json& d) { d["levels"][6]["start"] = {0, 0, 500}; },
         "level 7: field \"start\" lies outside the arena"},
        {"start not a vector", [](json& d) { d["levels"][6]["start"] = "north"; },
         "level 7: field \"start\" must be three numbers"},
        {"empty group", [](json& d) { d["levels"][1]["enemies"] = json::array(); },
         "level 2: field \"enemies\" must list at least one soldier"},
        {"out of order", [](json& d) { d["levels"][4]["level"] = 9; }, "level 5: field \"level\" must be 5"},
        {"a level short", [](json& d) { d["levels"].erase(17); }, "field \"levels\" must list exactly 18 levels"},
        {"arena water", [](json& d) { d["arena"]["water"].erase("size"); }, "arena: field \"water.size\" is missing"},
        // Read at full width: beyond a float, beyond an int, beyond any arena.
        {"arena beyond a float", [](json& d) { d["arena"]["size"] = 1e39; }, "arena: field \"size\" must be 0 to 10000"},
        {"hit points beyond an int", [](json& d) { d["levels"][0]["enemies"][0]["hitPoints"] = 4294967297LL; },
         "level 1: field \"enemies[0].hitPoints\" must be a whole number from 1 to 1000000"},
        {"level number beyond an int", [](json& d) { d["levels"][0]["level"] = 4294967297LL; },
         "level 1: field \"level\" must be 1"},
        {"a far building", [](json& d) { d["arena"]["buildings"][0]["center"] = {1e30, 0, 0}; },
         "arena: field \"buildings[0].center\" must be -10000 to 10000"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so the damage from one cannot hide or cause the error of
        // another.
        json d = valid_campaign();
        c.spoil(d);
        try {
            parse_campaign(d, "content/levels.json");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const LevelDataError& e) {
            // The expected text may stand anywhere in the message, which lets the table leave out
            // the file name; the next check covers that.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            // Searching backwards from position 0 can match just at the start, so this tests for
            // the file name as a prefix.
            EXPECT_EQ(std::string(e.what()).rfind("content/levels.json: ", 0), 0u) << e.what();
        }
    }
    // Shows that the undamaged document passes, so the errors above come from the damage alone.
    EXPECT_NO_THROW(parse_campaign(valid_campaign(), "x.json"));
}

TEST(LevelData, UnreadableOrBrokenFilesAreReportedByName) {
    EXPECT_THROW(load_campaign("/nonexistent/levels.json"), LevelDataError);
    std::string path = ::testing::TempDir() + "/broken_levels.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // loaded.
    std::ofstream(path) << "{\"arena\": ";
    try {
        load_campaign(path);
        ADD_FAILURE() << "accepted";
    } catch (const LevelDataError& e) {
        EXPECT_NE(std::string(e.what()).find(path + ": not valid JSON"), std::string::npos) << e.what();
    }
    // A directory opens as a stream and fails only on reading; the message still names the file.
    std::string dir = ::testing::TempDir() + "/levels_dir.json";
    std::filesystem::create_directories(dir);
    // Replaces the truncated text with well-formed JSON whose number is too large even for a
    // double. The JSON library reports that as a different kind of error from a syntax error, and
    // it must still arrive as LevelDataError.
    std::ofstream(path) << "{\"arena\": {\"size\": 1e400}}";
    for (const std::string& bad : {dir, path}) {
        try {
            load_campaign(bad);
            ADD_FAILURE() << bad << " accepted";
        } catch (const LevelDataError& e) {
            // Just the leading path is compared, since the two inputs fail for different reasons.
            EXPECT_EQ(std::string(e.what()).rfind(bad + ": ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace sp::content
