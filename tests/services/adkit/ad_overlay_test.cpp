/*
 * Drives the whole app headlessly through JSON script lines: a Runner executes them against a
 * world, and the test reads the named objects back from that world. Script order matters, since an
 * interstitial has to be requested, loaded and requested again before its panel exists.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/statics.h"

namespace sp {
namespace {

// An interstitial on screen is a full-screen "Advertisement" panel whose close button appears
// after its countdown; the button closes it like a player's tap would.
TEST(AdOverlay, PanelShowsCountsDownOffersCloseAndCloses) {
    // Static state outlives a world, so it is cleared before this one is built.
    Statics::instance().reset_all();
    app::Options o;
    o.memory_store = true;
    auto world = app::make_world(o);
    std::ostringstream out, err;
    session::Runner runner(*world, out, err, 1.0f / 60.0f);
    auto run = [&](const std::string& lines) {
        std::istringstream in(lines);
        ASSERT_EQ(runner.run(in), 0) << err.str();
    };
    auto shown = [&](const char* name) {
        Object* obj = world->find_any(name);
        return obj && obj->shown();
    };
    // Three requests are needed: the first is skipped, the second only starts the load, and the
    // third finds it ready.
    run(R"({"do":"launch"}
{"do":"ads","interstitial":"ready","video":"none"}
{"do":"ad_request","sequence":0}
{"do":"seconds","s":1}
{"do":"ad_request","sequence":0}
{"do":"seconds","s":1}
{"do":"ad_request","sequence":0}
{"do":"frames","n":2})");
    ASSERT_TRUE(shown("AdPanel")) << out.str();
    EXPECT_FALSE(shown("AdCloseBtn")) << "no close button before the countdown ends";
    {
        std::istringstream early(R"({"do":"press","name":"AdCloseBtn"})");
        EXPECT_EQ(runner.run(early), 2) << "the button is not there to press yet";
    }
    // Six more seconds outlast the countdown, whatever part the two frames used up.
    run(R"({"do":"seconds","s":6})");
    EXPECT_TRUE(shown("AdCloseBtn"));
    run(R"({"do":"press","name":"AdCloseBtn"}
{"do":"frames","n":2})");
    EXPECT_FALSE(shown("AdPanel"));
}

}  // namespace
}  // namespace sp
