// A process at its thread limit: the store cannot start its background writer, and must open
// anyway, writing every change directly instead.

#include <gtest/gtest.h>
#include <pthread.h>

#include <thread>

#include "engine/store/sqlite_store.h"
#include "tests/engine/store/store_fixtures.h"

namespace sp {
namespace {

namespace fs = std::filesystem;
using testing::take_log;
using testing::TempDir;

// Every new thread asks for a stack larger than the address space, so starting one fails as it
// does at the thread limit; the old default comes back when the test ends.
struct NoNewThreads {
    pthread_attr_t saved;
    NoNewThreads() {
        pthread_getattr_default_np(&saved);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t{1} << 47);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~NoNewThreads() {
        pthread_setattr_default_np(&saved);
        pthread_attr_destroy(&saved);
    }
};

TEST(StoreAtThreadLimit, OpensWritingDirectlyAndKeepsEveryValue) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
        NoNewThreads no_threads;
        // The fixture itself must really stop threads, or this test shows nothing.
        EXPECT_THROW(std::thread([] {}).join(), std::system_error);
        log::clear_lines();
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        store->set_int("TotalGoldValue", 6100);
        store->set_string("PlayerName", "Ada");
        store->save();
        EXPECT_FALSE(store->write_failed());
        auto warnings = take_log("warning");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("every write waits for the disk"), std::string::npos) << warnings[0];
    }
    auto again = SqliteStore::open(file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->get_int("TotalGoldValue", 0), 6100);
    EXPECT_EQ(again->get_string("PlayerName", ""), "Ada");
}

}  // namespace
}  // namespace sp
