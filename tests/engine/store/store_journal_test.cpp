// The journal beside the store file: every write that returned is read back at once, outlives a
// kill before the background writer has run, and is replayed in order, exactly once, whatever a
// crash left in the journal.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/store/intent_journal.h"
#include "engine/store/sqlite_store.h"
#include "tests/engine/store/store_fixtures.h"
#include "tests/support/alloc_counter.h"

namespace sp {
namespace {

namespace fs = std::filesystem;
using testing::held;
using testing::read_file;
using testing::take_log;
using testing::TempDir;
using testing::write_file;


// Tests run SqliteStore on a scratch database and check it through its reads, its log lines and
// the raw bytes of the journal file. A store is opened, written to and closed or killed, and then
// a second store opens the same paths to show what lasted. Writes are kept out of the database
// either with the held() options or by a forked child that exits without closing its store.
// Journal damage is done between two opens, by reading the file, editing the bytes and writing
// them back. Log lines are shared by the whole process, so they are cleared or taken before the
// open whose messages matter.
struct StoreJournal : ::testing::Test {
    // Must stay declared before the two paths below, whose initializers use it.
    TempDir dir;
    fs::path file = dir / "prefs.db";
    fs::path journal = IntentJournal::path_for(file);
    void SetUp() override { log::clear_lines(); }

    // Writes in a child whose background writer never runs, then kills it: only the journal holds
    // the writes.
    void write_then_die(const std::function<void(Store&)>& writes) {
        // The child inherits a copy of the fixture, so it works on the same paths as the parent,
        // which looks at them once the child has gone.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = SqliteStore::open(file, held());
            // Exit codes are how the child reports: 3 means the store did not open, 4 that a write
            // failed, 0 that the writes were accepted.
            if (!store) _exit(3);
            writes(*store);
            // _exit runs no destructors, so the store is never closed and gets no chance to flush
            // what it holds.
            _exit(store->write_failed() ? 4 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first. A
        // failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
};

TEST_F(StoreJournal, ReadsSeeEveryWriteBeforeTheBackgroundWriterHasRun) {
    auto store = SqliteStore::open(file, held());
    ASSERT_TRUE(store);
    store->set_int("TotalGoldValue", 6100);
    store->set_float("Sensitivity", 4.0f);
    store->set_string("PlayerName", "Ace");
    // A second value for a key still pending: the reads below must give 7200, not the 6100 queued
    // before it.
    store->set_int("TotalGoldValue", 7200);
    EXPECT_EQ(store->get_int("TotalGoldValue"), 7200);
    EXPECT_TRUE(store->has_key("PlayerName"));
    EXPECT_EQ(store->snapshot(), (nlohmann::json{{"ints", {{"TotalGoldValue", 7200}}},
                                                 {"floats", {{"Sensitivity", 4.0f}}},
                                                 {"strings", {{"PlayerName", "Ace"}}}}));
    store->clear_all();
    EXPECT_FALSE(store->has_key("PlayerName"));
    EXPECT_EQ(store->snapshot(), empty_snapshot());
}

// What a killed run left in the journal, with what a crash may have done to its last bytes.
struct Replay {
    const char* name;
    std::function<void(Store&)> writes;
    // Damage done to the journal after the kill (may be null).
    std::function<void(const fs::path& journal)> damage;
    // Compared with the whole snapshot, so a type with no values still needs its empty object, and
    // a stray key fails the case.
    nlohmann::json expected;
};

// The last non-zero byte of the journal belongs to the last record written.
void flip_last_record_byte(const fs::path& journal) {
    std::string bytes = read_file(journal);
    // Skips the zero bytes at the end of the file, which hold no record data.
    std::size_t last = bytes.find_last_not_of('\0');
    ASSERT_NE(last, std::string::npos);
    // Flips a single bit and leaves the file's length alone, so the damage is in the content and
    // not a truncation.
    bytes[last] = static_cast<char>(bytes[last] ^ 0x40);
    write_file(journal, bytes);
}

TEST_F(StoreJournal, AKilledRunsWritesAreReplayedInOrder) {
    const Replay cases[] = {
        {"writes of every type",
         [](Store& s) {
             // This key is set to 1 here and to 2 last, so a replay out of order would end at 1.
             // The expected complete2 = 0 is the seeded value, which these writes leave alone.
             s.set_int("TotalKilledEnemy", 1);
             s.set_float("Sensitivity", 2.5f);
             s.set_string("PlayerName", "Ace");
             s.set_int("TotalKilledEnemy", 2);
         },
         nullptr,
         {{"ints", {{"TotalKilledEnemy", 2}, {"complete2", 0}}},
          {"floats", {{"Sensitivity", 2.5f}}},
          {"strings", {{"PlayerName", "Ace"}}}}},
        {"a clear between writes",
         [](Store& s) {
             s.set_int("complete2", 1);
             s.set_int("TotalGoldValue", 6100);
             // Drops the seeded complete2 as well as the two writes before it, leaving 5000 alone.
             s.clear_all();
             s.set_int("TotalGoldValue", 5000);
         },
         nullptr,
         {{"ints", {{"TotalGoldValue", 5000}}}, {"floats", nlohmann::json::object()}, {"strings", nlohmann::json::object()}}},
        {"a torn last record",
         [](Store& s) {
             s.set_int("complete2", 1);
             s.set_int("complete3", 1);
             // The damaged record: the two before it must still apply, raising complete2 from the
             // seeded 0 to 1, while this key must be absent altogether.
             s.set_int("TotalKilledEnemy", 3);
         },
         flip_last_record_byte,
         {{"ints", {{"complete2", 1}, {"complete3", 1}}}, {"floats", nlohmann::json::object()},
          {"strings", nlohmann::json::object()}}},
    };
    for (const Replay& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture directory, so it is emptied and made again to keep one
        // case's files from reaching the next.
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        {
            // Something already in the file, which the replay must keep or clear as the writes say.
            auto store = SqliteStore::open(file);
            ASSERT_TRUE(store);
            store->set_int("complete2", 0);
        }
        write_then_die(c.writes);
        if (c.damage) c.damage(journal);
        // Drops the lines logged while seeding, so the checks below see the reopening alone.
        log::clear_lines();

        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->snapshot(), c.expected);
        // Taking the log also discards lines of other levels, including those of this first
        // replay, so the search for "replayed" below covers just what follows.
        EXPECT_TRUE(take_log("error").empty());
        // Closed before the next open, because a store still holding the journal would keep the
        // second one from using it.
        store.reset();
        // Replayed once: the file now holds them and the journal starts empty.
        auto again = SqliteStore::open(file, held());
        EXPECT_EQ(again->snapshot(), c.expected);
        for (auto& line : log::take_lines()) EXPECT_EQ(line.find("replayed"), std::string::npos) << line;
    }
}

// A power loss can leave the journal's header behind what the file already holds; what comes back
// must still be the newest value, never one the file had moved past.
TEST_F(StoreJournal, WritesTheFileHoldsAreNeverPutBackOverNewerOnes) {
    struct Lag {
        const char* name;
        bool whole_journal;  // the older journal entire, or only its header over the newer records
    };
    for (Lag lag : {Lag{"the header behind its records", false}, Lag{"an older journal", true}}) {
        SCOPED_TRACE(lag.name);
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        std::string older;
        {
            auto store = SqliteStore::open(file);
            ASSERT_TRUE(store);
            store->set_int("TotalGoldValue", 1000);
            store->set_int("complete2", 1);
            store->save();
            // Copied after save() with the store still open: this is the journal as it stood at
            // 1000, before the newer writes.
            older = read_file(journal);
            store->set_int("TotalGoldValue", 2000);
            // The clear makes old records visible: if they were replayed, complete2 would come
            // back or the gold would fall to 1000.
            store->clear_all();
            store->set_int("TotalGoldValue", 3000);
            store->set_int("complete3", 1);
            store->save();
        }
        std::string bytes = lag.whole_journal ? older : read_file(journal);
        // Replaces 4096 bytes with 4096, so the newer records behind the header keep their
        // offsets.
        if (!lag.whole_journal) bytes.replace(0, 4096, older.substr(0, 4096));
        write_file(journal, bytes);

        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->snapshot(), (nlohmann::json{{"ints", {{"TotalGoldValue", 3000}, {"complete3", 1}}},
                                                     {"floats", nlohmann::json::object()},
                                                     {"strings", nlohmann::json::object()}}));
        EXPECT_TRUE(take_log("error").empty());
    }
}

TEST_F(StoreJournal, AWriteStormWaitsForRoomAndKeepsEveryWrite) {
    constexpr int kWrites = 60000;  // a few times what the journal holds
    {
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        // Each write has its own key, so a lost one cannot be hidden by a later write.
        for (int i = 0; i < kWrites; ++i) store->set_int("storm" + std::to_string(i), i);
        EXPECT_FALSE(store->write_failed()) << store->write_failure();
    }
    auto store = SqliteStore::open(file);
    int missing = 0;
    // The fallback of -1 matches no stored value; with 0, a lost "storm0" would pass as present.
    for (int i = 0; i < kWrites; ++i) missing += store->get_int("storm" + std::to_string(i), -1) != i;
    EXPECT_EQ(missing, 0);
}

TEST_F(StoreJournal, AJournalThatStaysFullFailsTheWriteButKeepsItForTheRun) {
    SqliteStore::Options o = held();
    // With the writer held nothing drains the journal, so this bounds how long a write waits for
    // room before it fails.
    o.full_wait = std::chrono::milliseconds(20);
    auto store = SqliteStore::open(file, o);
    ASSERT_TRUE(store);
    // Counts the failing write too; the 100000 cap ends the loop if the journal never fills.
    int written = 0;
    while (!store->write_failed() && written < 100000) store->set_int("storm" + std::to_string(written++), 1);
    ASSERT_TRUE(store->write_failed()) << "the journal never filled";
    EXPECT_GT(written, 1000) << "the journal holds a burst of play many times over";
    EXPECT_NE(store->write_failure().find("journal stayed full"), std::string::npos) << store->write_failure();
    store->set_int("TotalGoldValue", 6100);
    EXPECT_EQ(store->get_int("TotalGoldValue"), 6100) << "kept in memory for the run";
    EXPECT_EQ(take_log("error").size(), 1u) << "logged once";
}

TEST_F(StoreJournal, AValueTooLargeForTheJournalIsWrittenInOrderWithTheOthers) {
    // The value alone is as long as the ring, so it cannot fit there together with its key.
    const std::string big(IntentJournal::kRingBytes, 'x');
    {
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        store->set_string("PlayerName", "before");
        store->set_int("TotalGoldValue", 1);
        store->set_string("PlayerName", big);
        store->set_int("TotalGoldValue", 2);
        EXPECT_EQ(store->get_string("PlayerName"), big);
        EXPECT_FALSE(store->write_failed()) << store->write_failure();
    }
    auto store = SqliteStore::open(file);
    // "before" here would mean the earlier small write was applied after the large one.
    EXPECT_EQ(store->get_string("PlayerName"), big);
    EXPECT_EQ(store->get_int("TotalGoldValue"), 2);
}

TEST_F(StoreJournal, WithoutAJournalEveryWriteStillLasts) {
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "another store holds the journal" : "a directory where the journal should be");
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        // Declared outside the inner block so that it keeps the journal until the store under test
        // has made its writes and closed.
        std::unique_ptr<SqliteStore> other;
        if (taken) other = SqliteStore::open(file);
        else fs::create_directories(journal);
        log::clear_lines();
        {
            auto store = SqliteStore::open(file);
            ASSERT_TRUE(store);
            auto warnings = take_log("warning");
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("journal"), std::string::npos) << warnings[0];
            store->set_int("TotalGoldValue", 6100);
            store->clear_all();
            store->set_string("PlayerName", "Ace");
            EXPECT_FALSE(store->write_failed()) << store->write_failure();
        }
        // Lets go of the journal before the final open; in the directory case the pointer is null
        // and this does nothing.
        other.reset();
        auto store = SqliteStore::open(file);
        EXPECT_EQ(store->snapshot(), (nlohmann::json{{"ints", nlohmann::json::object()},
                                                     {"floats", nlohmann::json::object()},
                                                     {"strings", {{"PlayerName", "Ace"}}}}));
        EXPECT_TRUE(take_log("error").empty());
    }
}

TEST_F(StoreJournal, WritingAnExistingKeyAllocatesNothing) {
    if (!sp::testing::counting_allocations()) GTEST_SKIP() << "this build's sanitizer owns operator new";
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    // Built before counting starts: "TotalKilledEnemy" has 16 characters, one more than libstdc++
    // keeps inside a string, so a temporary made in the loop would itself allocate.
    const std::string kills = "TotalKilledEnemy", name = "PlayerName";
    const std::string long_name = "a name longer than any short string buffer";
    // The first write of a key may allocate, so both keys exist before the count is taken.
    store->set_int(kills, 0);
    store->set_string(name, long_name);
    const std::uint64_t before = sp::testing::allocations();
    for (int i = 1; i <= 1000; ++i) {
        store->set_int(kills, i);
        store->set_string(name, long_name);
        // Leaves the loop instead of using a gtest check inside the counted stretch; the final
        // comparison with 1000 reports the wrong value.
        if (store->get_int(kills) != i) break;
    }
    EXPECT_EQ(sp::testing::allocations() - before, 0u);
    EXPECT_EQ(store->get_int(kills), 1000);
}

}  // namespace
}  // namespace sp
