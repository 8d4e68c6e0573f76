/*
 * Checks which links a device agrees to open, where its memory figure comes from, and what
 * analytics keeps. The link table goes through both the static check and the opening call, so the
 * two must agree, and the analytics test reads its file back to compare the stored lines with the
 * calls made.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/analytics/analytics.h"
#include "engine/device/device.h"

namespace sp {
namespace {

TEST(Device, OpensOnlyWebAndStoreLinks) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"market://details?id=game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://x\n; rm -rf ~", false},
        {"https://", false},
        {"", false},
    };
    // One device serves all nine rows, so the count after the loop shows that the three allowed
    // links were recorded and the six refused ones were not.
    Device d;
    for (const Case& c : cases) {
        EXPECT_EQ(Device::url_allowed(c.url), c.allowed) << c.url;
        EXPECT_EQ(d.open_url(c.url), c.allowed) << c.url;
    }
    EXPECT_EQ(d.opened_urls().size(), 3u);
}

TEST(Device, MemoryIsRealUnlessOverridden) {
    Device d;
    EXPECT_GT(d.system_memory_mb(), 0);
    d.override_memory_mb(1000);
    EXPECT_EQ(d.system_memory_mb(), 1000);
}

TEST(Analytics, RecordsBothChannelsInOrderAndAsJsonLines) {
    std::string path = ::testing::TempDir() + "/analytics_test.jsonl";
    // A file left by an earlier run could otherwise put its own lines ahead of this run's.
    std::remove(path.c_str());
    Analytics a(path);
    a.custom_event("Game Paused");
    a.log_event("lvl_7_Failed");
    a.set_collection_enabled(false);
    a.log_event("dropped");
    ASSERT_EQ(a.events().size(), 2u);
    EXPECT_EQ(a.events()[0].service, "custom");
    EXPECT_EQ(a.events()[1].name, "lvl_7_Failed");
    std::ifstream in(path);
    std::string l1, l2, l3;
    std::getline(in, l1);
    std::getline(in, l2);
    EXPECT_EQ(l1, R"({"name":"Game Paused","service":"custom"})");
    EXPECT_EQ(l2, R"({"name":"lvl_7_Failed","service":"eventlog"})");
    // The third read must fail: the event logged after collection was switched off left no line.
    EXPECT_FALSE(std::getline(in, l3));
}

}  // namespace
}  // namespace sp
