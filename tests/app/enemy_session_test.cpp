// The level 1 patrol session kept in the repository (and run by hand from the README): with no
// input at all, each soldier walks his beat, reaching two of its points at least 5 m apart
// within the minute, and never strays 15 m from his post.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/support/session_script.h"

namespace sp::testing {
namespace {

glm::vec3 at(const nlohmann::json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

float flat(glm::vec3 a, glm::vec3 b) {
    a.y = b.y = 0.0f;
    return glm::distance(a, b);
}

TEST(EnemySession, LevelOnesSoldiersWalkTheirBeatsWithNoInput) {
    std::ifstream in(std::string(SP_SOURCE_DIR) + "/docs/sessions/level1_patrols.jsonl");
    std::ostringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty()) << "the session file is missing";
    ScriptRun s = run_script_session(text.str());
    ASSERT_EQ(s.code, 0) << s.errors;
    ASSERT_EQ(s.snaps.size(), 60u) << "one snapshot a second for a minute";
    struct Seen {
        std::vector<glm::vec3> route;
        glm::vec3 post{0.0f};
        std::set<std::size_t> reached;
        float farthest = 0.0f;
    };
    std::map<std::string, Seen> seen;
    for (const auto& snap : s.snaps)
        for (const auto& soldier : snap["framework"]["soldiers"]) {
            const std::string name = soldier["object"];
            if (name.rfind("Enemy0_", 0) != 0) continue;
            Seen& e = seen[name];
            if (e.route.empty()) {
                ASSERT_TRUE(soldier.contains("patrol")) << name << " has a beat";
                for (const auto& p : soldier["patrol"]) e.route.push_back(at(p));
                e.post = at(soldier["post"]);
            }
            glm::vec3 pos = at(soldier["position"]);
            e.farthest = std::max(e.farthest, flat(pos, e.post));
            for (std::size_t i = 0; i < e.route.size(); ++i)
                if (flat(pos, e.route[i]) < 1.2f) e.reached.insert(i);
        }
    ASSERT_EQ(seen.size(), 3u) << "level 1's three soldiers";
    for (const auto& [name, e] : seen) {
        float widest = 0.0f;
        for (std::size_t i : e.reached)
            for (std::size_t j : e.reached) widest = std::max(widest, flat(e.route[i], e.route[j]));
        EXPECT_GE(widest, 5.0f) << name << " reached two points at least 5 m apart";
        EXPECT_LE(e.farthest, 15.0f) << name << " kept near his post";
    }
}

}  // namespace
}  // namespace sp::testing
