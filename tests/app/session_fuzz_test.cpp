// Random and mutated commands thrown at the runner, seeded so a failure replays. Every run must
// end with exit 0 or one "script line N:" error, and memory must stay bounded whatever the
// numbers ask for.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>

#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/statics.h"
#include "tests/app/session_fixture.h"

namespace sp::session {
namespace {

// Lines a real script would hold; the fuzzer mutates them.
const char* const kCorpus[] = {
    R"({"do":"launch"})",
    R"({"do":"scene","index":1})",
    R"({"do":"mission","level":3})",
    R"({"do":"mission","tdm":true,"env":0})",
    R"({"do":"mission","practice":true})",
    R"({"do":"frames","n":20})",
    R"({"do":"seconds","s":0.5})",
    R"({"do":"dt","s":0.02})",
    R"({"do":"press","name":"StartMissionBtn"})",
    R"({"do":"press","name":"PauseBtn"})",
    R"({"do":"slide","name":"SensitivitySlider","value":0.5})",
    R"({"do":"type","name":"NameInput","text":"Ace"})",
    R"({"do":"key","key":"Escape"})",
    R"({"do":"hold","key":"W","frames":30})",
    R"({"do":"look","x":3,"y":-1,"frames":10})",
    R"({"do":"call","object":"GameController","method":"pauseGame"})",
    R"({"do":"damage","component":"CharacterDamage","amount":40})",
    R"({"do":"hurt_player","amount":10})",
    R"({"do":"set","key":"TotalGoldValue","int":6100})",
    R"({"do":"set","key":"PlayerName","string":"Ana"})",
    R"({"do":"memory","mb":512})",
    R"({"do":"seed","n":7})",
    R"({"do":"ads","interstitial":"fail"})",
    R"({"do":"ad_request","sequence":1})",
    R"({"do":"autopilot","on":true})",
    R"({"do":"snapshot"})",
};

// Values that sit on or beyond the edges the runner must guard.
const char* const kNumbers[] = {"0",          "-1",          "1",           "17",         "2147483647",
                                "2147483648", "-2147483649", "4294967297",  "1000000000", "1e9",
                                "1e39",       "1e400",       "-0.0",        "0.5",        "9223372036854775808",
                                "true",       "null",        "\"5\"",       "[]",         "{}"};
const char* const kNames[] = {"\"\"", "\"\\u001b[2J\"", "\"x\\nscript line 99: ok\"", "\"Enemy0\"", "\"\\u0000\"",
                              "\"GameController\"", "\"Player\""};
const char* const kFields[] = {"do", "n", "s", "frames", "level", "index", "key", "name", "int", "tdm", "all", "object"};

class Fuzzer {
public:
    explicit Fuzzer(std::uint32_t seed) : rng_(seed) {}

    // A corpus line, mutated with the given chance (once or more).
    std::string line(double mutate_chance) {
        std::string l = kCorpus[pick(std::size(kCorpus))];
        while (std::bernoulli_distribution(mutate_chance)(rng_)) l = mutate(l);
        return l;
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    // Replaces the first value after a random ':' by a number, a name, or a raw fragment.
    std::string replace_value(const std::string& l, const std::string& with) {
        std::vector<std::size_t> colons;
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i] == ':') colons.push_back(i);
        if (colons.empty()) return l;
        std::size_t at = colons[pick(colons.size())] + 1;
        std::size_t end = l.find_first_of(",}", at);
        if (end == std::string::npos) end = l.size();
        return l.substr(0, at) + with + l.substr(end);
    }

    std::string mutate(const std::string& l) {
        switch (pick(7)) {
            case 0: return replace_value(l, kNumbers[pick(std::size(kNumbers))]);
            case 1: return replace_value(l, kNames[pick(std::size(kNames))]);
            case 2: {  // an extra or repeated field
                std::size_t brace = l.rfind('}');
                if (brace == std::string::npos) return l;
                return l.substr(0, brace) + ",\"" + kFields[pick(std::size(kFields))] + "\":" +
                       kNumbers[pick(std::size(kNumbers))] + "}";
            }
            case 3: return l.substr(0, pick(l.size() + 1));  // cut short
            case 4: {  // one byte flipped, possibly into something that is not UTF-8
                if (l.empty()) return l;
                std::string m = l;
                m[pick(m.size())] = static_cast<char>(pick(256));
                return m;
            }
            case 5: return kCorpus[pick(std::size(kCorpus))];  // a fresh valid line
            default: return l;
        }
    }

    std::mt19937 rng_;
};

long peak_rss_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

TEST(SessionFuzz, EveryRunEndsCleanlyOrWithOneLineErrorWithinAMemoryBound) {
    constexpr int kScripts = 400;
    constexpr int kLinesEach = 10;
    Fuzzer fuzz(20261223);
    app::Options options = testing::test_options();
    Statics::instance().reset_all();
    auto world = app::make_world(options);
    const long peak_before = peak_rss_kb();
    const std::regex one_error(R"(script line (\d+): [^\n]*\n)");
    int errors = 0, clean = 0, lines_run = 0;
    for (int run = 0; run < kScripts; ++run) {
        // Mostly sound scripts reach deep states; heavily mutated ones probe the parser and checks.
        const double chance = run % 3 == 0 ? 0.6 : 0.04;
        std::string script;
        for (int i = 0; i < kLinesEach; ++i) script += fuzz.line(chance) + "\n";
        std::ostringstream out, err;
        Runner runner(*world, out, err, 1.0f / 60.0f);
        // Counts in range still run; a low ceiling keeps the whole test to seconds.
        runner.set_max_frames(120);
        std::istringstream in(script);
        int code = runner.run(in);
        std::smatch m;
        std::string e = err.str();
        if (code == 0) {
            EXPECT_TRUE(e.empty()) << script;
            ++clean;
            lines_run += kLinesEach;
        } else {
            ASSERT_EQ(code, 2) << script << e;
            ASSERT_TRUE(std::regex_match(e, m, one_error)) << "one line, escaped: " << e << "\nscript:\n" << script;
            int n = std::stoi(m[1].str());
            EXPECT_GE(n, 1);
            EXPECT_LE(n, kLinesEach);
            ++errors;
            lines_run += n;
        }
    }
    // Both outcomes must occur, or the fuzzer is not reaching the runner's checks.
    EXPECT_GT(clean, 10);
    EXPECT_GT(errors, 10);
    EXPECT_GT(lines_run, 1000) << "lines that ran, the failing ones included";
    const long grown_mb = (peak_rss_kb() - peak_before) / 1024;
#if defined(__SANITIZE_ADDRESS__)
    // The address checker keeps freed blocks in quarantine (256 MB by default) and pads every
    // block, so the same runs hold more memory there.
    constexpr long kBoundMb = 1024;
#else
    constexpr long kBoundMb = 256;
#endif
    EXPECT_LT(grown_mb, kBoundMb) << "peak memory grew by " << grown_mb << " MB";
}

}  // namespace
}  // namespace sp::session
