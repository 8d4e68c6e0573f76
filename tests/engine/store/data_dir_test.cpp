/*
 * Checks how the data directory is chosen and that opening a player store creates it together with
 * the store file. The choice takes its three inputs as arguments, so its test never touches the
 * process environment.
 */
#include <gtest/gtest.h>

#include "engine/store/data_dir.h"
#include "engine/store/player_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/engine/store/store_fixtures.h"

namespace sp {
namespace {

TEST(DataDir, ExplicitThenXdgThenHome) {
    struct Case {
        const char* explicit_dir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An XDG value that is empty, unset or relative falls through to the home directory, and with
    // no home either the result is empty.
    const Case cases[] = {
        {"/srv/sp", "/xdg", "/home/p", "/srv/sp"},
        {"", "/xdg", "/home/p", "/xdg/strikepoint"},
        {"", "", "/home/p", "/home/p/.local/share/strikepoint"},
        {"", nullptr, "/home/p", "/home/p/.local/share/strikepoint"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/strikepoint"},
        {"", nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolve_data_dir(c.explicit_dir, c.xdg, c.home), c.expected)
            << "xdg=" << (c.xdg ? c.xdg : "(unset)") << " home=" << (c.home ? c.home : "(unset)");
}

TEST(DataDir, MissingDirectoryIsCreatedAndHoldsTheStoreFile) {
    testing::TempDir dir;
    auto data = dir / "share" / "strikepoint";
    auto store = open_player_store(data);
    // The cast tells the on-disk store from an in-memory fallback, which would also be non-null.
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    EXPECT_TRUE(std::filesystem::exists(data / kStoreFileName));
}

}  // namespace
}  // namespace sp
