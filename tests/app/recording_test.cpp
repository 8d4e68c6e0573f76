#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "tests/engine/render/xvfb_display.h"

namespace sp::testing {
namespace {

std::string run(const std::string& cmd, int& code) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// A window session under Xvfb, played with real X input (the pointer clicks ACCEPT on the consent
// screen, keys type on the profile panel), replays headless to the same end state.
TEST(Recording, AWindowSessionReplaysHeadlessToTheSameEnd) {
    if (xvfb_detail::find_in_path("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed (scripts/deps.sh installs it)";
    SP_START_TEST_DISPLAY(display);
    std::string dir = ::testing::TempDir() + "/sp_recording_" + std::to_string(getpid());
    std::string file = dir + "/session.jsonl";
    int code = 0;
    run("rm -rf " + dir + " && mkdir -p " + dir, code);
    // ACCEPT sits at [752, 536, 300, 96] in a 1280x720 window. The player clicks there a few
    // times (a busy machine may open the window late), then presses the back key and types.
    std::string player =
        "for i in $(seq 200); do w=$(xdotool search --onlyvisible --name Strikepoint 2>/dev/null | head -1); "
        "[ -n \"$w\" ] && break; sleep 0.1; done; sleep 1; "
        "for i in 1 2 3 4 5; do xdotool mousemove --window $w 900 584 click 1; sleep 0.6; done; "
        "xdotool key --window $w Escape; sleep 0.3; xdotool type --window $w Rook";
    std::string game = std::string(SP_STRIKEPOINT_BINARY) + " --size 1280x720 --frames 900 --data-dir " + dir +
                       "/data --record " + file;
    run("(" + player + ") & " + game + "; wait", code);
    ASSERT_EQ(code, 0);

    std::ifstream in(file);
    std::string line, last;
    int clicks = 0;
    while (std::getline(in, line)) {
        if (line.find("\"buttons\":{\"down\":[0]") != std::string::npos) ++clicks;
        last = line;
    }
    ASSERT_GE(clicks, 1) << "no X click reached the game";
    nlohmann::json end = nlohmann::json::parse(last)["end"];
    EXPECT_EQ(end["store"]["ints"].value("GDPRPenal", 0), 1) << "the click did not accept the consent";

    std::string replay = run(std::string(SP_STRIKEPOINT_BINARY) + " --headless --replay " + file, code);
    EXPECT_EQ(code, 0) << replay;
    EXPECT_NE(replay.find("the same end state"), std::string::npos) << replay;

    // Without the clicks the session ends elsewhere, and the replay says so.
    run("sed 's/\"buttons\":{\"down\":\\[0\\]},//' " + file + " > " + dir + "/no_click.jsonl", code);
    replay = run(std::string(SP_STRIKEPOINT_BINARY) + " --headless --replay " + dir + "/no_click.jsonl", code);
    EXPECT_EQ(code, 1) << replay;
    EXPECT_NE(replay.find("a different end state in:"), std::string::npos) << replay;
}

}  // namespace
}  // namespace sp::testing
