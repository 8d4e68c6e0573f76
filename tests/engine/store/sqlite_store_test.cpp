// The on-disk store: it keeps what was written across a reopen and a kill, and recovers from a
// file it cannot use without losing the game.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "engine/store/player_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/engine/store/store_fixtures.h"
#include "tests/engine/store/sync_counting_vfs.h"

namespace sp {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::take_log;
using testing::TempDir;
using testing::write_file;

// Runs one query on a connection of its own, as another program would see the file.
std::string query_file(const fs::path& file, const char* sql) {
    // Returns the first column of the first row as text. A failed open, a failed statement and an
    // empty result all give an empty string, so callers compare with a value that cannot be empty.
    // Without the create flag, a missing file is an error and is not made anew.
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    // SQLite can hand back a handle even when opening fails, so the close stands outside the
    // success branch.
    sqlite3_close(db);
    return out;
}

// Looks in `dir` itself, not below it, and the pattern must match the whole file name. The order
// of the result is whatever the file system gives.
std::vector<fs::path> files_named(const fs::path& dir, const std::regex& pattern) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (std::regex_match(e.path().filename().string(), pattern)) out.push_back(e.path());
    return out;
}

// Gives each test a directory of its own and an empty log, so take_log returns only lines written
// during that test. `dir` must stay above `file`, which is built from it.
struct SqliteStoreFile : ::testing::Test {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    void SetUp() override { log::clear_lines(); }
};

TEST_F(SqliteStoreFile, ReopenFindsEveryValueInAWriteAheadLoggedFile) {
    {
        // The inner scope closes the store, so the checks after it read what reached the file and
        // not what one object remembers.
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        store->set_int("TotalGoldValue", 6100);
        store->set_float("Sensitivity", 4.0f);
        store->set_string("PlayerName", "Ace");
    }
    // Write-ahead logging is recorded in the database file itself, so a separate connection can
    // see that the store chose it.
    EXPECT_EQ(query_file(file, "PRAGMA journal_mode"), "wal");
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->snapshot(), (nlohmann::json{{"ints", {{"TotalGoldValue", 6100}}},
                                                 {"floats", {{"Sensitivity", 4.0f}}},
                                                 {"strings", {{"PlayerName", "Ace"}}}}));
    EXPECT_TRUE(take_log("error").empty());
}

TEST_F(SqliteStoreFile, SaveFoldsTheLogIntoTheMainFile) {
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    store->set_int("GDPRPenal", 1);
    store->save();
    // The store is still open, so the log file exists but must have been cut to nothing. Were the
    // log merely copied into the main file and left at its length, this would fail.
    EXPECT_EQ(fs::file_size(dir / "prefs.db-wal"), 0u);
    // The main file alone now holds the value.
    fs::copy_file(file, dir / "copy.db");
    // The copy has no log beside it, so a value still waiting in the log would be absent here.
    EXPECT_EQ(query_file(dir / "copy.db", "SELECT value FROM prefs WHERE key = 'GDPRPenal'"), "1");
}

TEST_F(SqliteStoreFile, EveryReportedWriteSurvivesAKillMidBurst) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    // The store is opened only in the child, after the fork, because a SQLite connection must not
    // be carried across one.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipe_fds[0]);
        auto store = SqliteStore::open(file);
        // The child leaves through _exit, which skips the test framework's and the parent's copied
        // cleanup. Its codes 3 and 4 mean the store did not open and the pipe write failed.
        if (!store) _exit(3);
        for (int i = 0; i < 1000000; ++i) {
            store->set_int("burst" + std::to_string(i), i);
            store->set_int("TotalGoldValue", 5000 + i);
            // Reported only once both writes have returned.
            if (write(pipe_fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
        _exit(0);
    }
    // The parent must give up its own write end, or the reads after the child's death would wait
    // for ever and not see the end of the pipe.
    close(pipe_fds[1]);
    int last = -1, got = 0;
    while (last < 300 && read(pipe_fds[0], &got, sizeof got) == sizeof got) last = got;
    // Reports already in the pipe when the kill lands still count as promises, so the loop below
    // drains them and moves `last` on before anything is checked.
    kill(child, SIGKILL);
    while (read(pipe_fds[0], &got, sizeof got) == sizeof got) last = got;
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that ended by itself, through an error code or by finishing its loop, would prove
    // nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child must die mid-burst";
    ASSERT_GE(last, 300);

    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    int missing = 0;
    // Counts every reported key that reads back wrong. The default of -1 equals no written value,
    // so a lost key cannot pass; with `last` at 300 this checks 301 keys.
    for (int i = 0; i <= last; ++i) missing += store->get_int("burst" + std::to_string(i), -1) != i;
    EXPECT_EQ(missing, 0) << "of " << last + 1 << " reported writes";
    // At least, not exactly: the child may have written the next total and died before reporting
    // it. With `last` at 300, both 5300 and 5301 are right.
    EXPECT_GE(store->get_int("TotalGoldValue"), 5000 + last);
    EXPECT_TRUE(take_log("error").empty()) << "a killed writer leaves a sound file";
}

// Kills come seconds apart: between them the background sync has put everything on the disk and
// the log must start over. That start syncs the log's new header, which must happen on the store's
// own thread, never in the write the game is waiting on.
TEST_F(SqliteStoreFile, NoGameWriteWaitsForTheDiskEvenWhenTheLogStartsOver) {
    // Installed before any store opens, so that the store's file access goes through the counter.
    sp::testing::SyncCountingVfs counting;
    ASSERT_TRUE(counting.installed());
    // Both rounds use the same file: the first creates it, the second finds the one the first left
    // behind.
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "a store opened again" : "a new store");
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        // Opening may sync on this thread, so counting starts after it. The total over all threads
        // is not reset but compared with its value at this point.
        sp::testing::SyncCountingVfs::reset_here();
        const int synced_before = sp::testing::SyncCountingVfs::syncs_anywhere();
        for (int kill = 1; kill <= 3; ++kill) {
            store->set_int("TotalKilledEnemy", kill);
            // Long enough for the background sync to finish between two writes, so that the next
            // write meets a log ready to start over.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        EXPECT_EQ(sp::testing::SyncCountingVfs::syncs_here(), 0) << "a write synced on the caller's thread";
        EXPECT_GT(sp::testing::SyncCountingVfs::syncs_anywhere(), synced_before) << "the store's thread synced them";
        EXPECT_EQ(store->get_int("TotalKilledEnemy"), 3);
    }
}

// Bad files, each made by a small fixture. A new empty file must not count as bad.
struct BadFile {
    const char* name;
    void (*make)(const fs::path& file);
    bool moved_aside;
};

// A fixed pattern, so each run sees the same bytes. It begins 13, 151, while a SQLite file begins
// with the letter S, so the header already fails.
void make_garbage(const fs::path& file) {
    std::string bytes(8192, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    write_file(file, bytes);
}
void make_text(const fs::path& file) { write_file(file, "coins=5000\nweapon=0\n"); }
// A sound database as far as SQLite is concerned, so opening it raises no error and the store has
// to recognise by itself that it is not its own.
void make_foreign_database(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}
// The 400 values of 40 characters make the file longer than two 4096-byte pages. The store is
// closed before the bytes are changed, and the first page with the header stays whole, so the
// damage lies deeper than a header check looks.
void make_damaged_store(const fs::path& file) {
    {
        auto store = SqliteStore::open(file);
        for (int i = 0; i < 400; ++i) store->set_string("complete" + std::to_string(i), std::string(40, 'x'));
        store->save();
    }
    std::string bytes = read_file(file);
    for (std::size_t i = 4096; i < 8192 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    write_file(file, bytes);
}
// SQLite takes a file of no bytes as a new database, so there is nothing to rescue and no error to
// log.
void make_empty(const fs::path& file) { write_file(file, ""); }
// One header byte (the schema format number's low byte) that SQLite calls an unsupported format.
void make_unsupported_format(const fs::path& file) {
    // Opening and closing at once leaves a valid store, in which a single byte is then changed.
    SqliteStore::open(file).reset();
    std::string bytes = read_file(file);
    // The number is stored highest byte first in bytes 44 to 47, and SQLite knows formats 1 to 4,
    // so 9 is refused.
    bytes[47] = 9;
    write_file(file, bytes);
}
// Files that carry our mark but lay the store out otherwise; each would open and then misbehave.
void make_marked(const fs::path& file, const char* schema) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The mark is set after the schema, and sqlite3_exec stops at the first error, so a mistake in
    // `schema` leaves the file unmarked. It would then be a foreign file and no longer test the
    // layout.
    std::string sql = std::string(schema) + "; PRAGMA application_id = 1397772358; PRAGMA user_version = 1;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
// Reading from `prefs` works as with a table, but SQLite refuses to insert into a plain view.
void make_view(const fs::path& file) {
    make_marked(file, "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT, value); CREATE VIEW prefs AS SELECT * FROM kv");
}
// Without the key nothing stops two rows for one name. The planted 7 would show up in the snapshot
// if the file were accepted.
void make_keyless(const fs::path& file) {
    make_marked(file, "CREATE TABLE prefs(key TEXT, type TEXT, value); INSERT INTO prefs VALUES('TotalGoldValue', 'int', 7)");
}
// An insert of three values without a column list fails on a table of four columns.
void make_extra_column(const fs::path& file) {
    make_marked(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value, stamp INT)");
}
// SQLite accepts only integers in such a key, so names like TotalGoldValue could not be stored.
void make_integer_key(const fs::path& file) {
    make_marked(file, "CREATE TABLE prefs(key INTEGER PRIMARY KEY, type TEXT, value)");
}
// The columns are in order here and inserts succeed, but the trigger empties the table after each
// one, so values would vanish silently.
void make_trigger(const fs::path& file) {
    make_marked(file,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID; "
                "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
}

const BadFile kBadFiles[] = {
    {"garbage bytes", make_garbage, true},
    {"a text file", make_text, true},
    {"another program's database", make_foreign_database, true},
    {"a store with a damaged page", make_damaged_store, true},
    {"an empty file", make_empty, false},
    {"a header SQLite cannot read", make_unsupported_format, true},
    {"a view named prefs", make_view, true},
    {"a prefs table without its primary key", make_keyless, true},
    {"a prefs table with another column", make_extra_column, true},
    {"a prefs table keyed by number", make_integer_key, true},
    {"a trigger beside the prefs table", make_trigger, true},
};

TEST_F(SqliteStoreFile, ABadFileIsMovedAsideAndTheStoreStartsFromDefaults) {
    const std::regex aside_name(R"(prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        // A new directory for each case, so a file set aside in one is not counted in the next.
        TempDir here;
        fs::path f = here / "prefs.db";
        bad.make(f);
        std::string original = read_file(f);
        // Some fixtures open a store themselves, so the log is cleared after the file is made and
        // holds only what the open below reports.
        log::clear_lines();

        auto store = SqliteStore::open(f);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->snapshot(), empty_snapshot());
        auto errors = take_log("error");
        auto asides = files_named(here.path, aside_name);
        if (bad.moved_aside) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(f.string()), std::string::npos) << errors[0];
            ASSERT_EQ(asides.size(), 1u);
            EXPECT_EQ(read_file(asides[0]), original) << "the bad file is kept as it was";
        } else {
            EXPECT_TRUE(errors.empty());
            EXPECT_TRUE(asides.empty());
        }
        store->set_int("TotalGoldValue", 1234);
        // Closes the store first, so the value below has to come from the new file.
        store.reset();
        auto reopened = SqliteStore::open(f);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->get_int("TotalGoldValue"), 1234) << "the new file is a working store";
        EXPECT_TRUE(take_log("error").empty());
    }
}

// Runs `sql` on the store file as another program would, to plant rows the store never writes.
void exec_file(const fs::path& file, const std::string& sql) {
    // Unlike query_file, this reports failures. A failed ASSERT returns only from this helper, and
    // the calling test carries on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(SqliteStoreFile, AValueThatIsNotItsTaggedTypeReadsAsTheDefaultWithOneWarning) {
    SqliteStore::open(file).reset();
    // Each row but the last breaks its tag in another way. 4294967297 is 2 to the power 32 plus 1
    // and would read as 1 if cut to 32 bits; 9e999 is too large for a double and becomes infinity.
    exec_file(file,
              "INSERT INTO prefs VALUES ('text', 'int', 'lots'), ('null', 'int', NULL), ('huge', 'int', 1e30), "
              "('wide', 'int', 4294967297), ('blob', 'string', x'00ff'), ('number', 'string', 12), "
              "('infinite', 'float', 9e999), ('words', 'float', 'fast'), ('fine', 'int', 6100)");
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    log::clear_lines();
    for (const char* key : {"text", "null", "huge", "wide"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->get_int(key, 5000), 5000);
        // The repeated read must give the default again without a second warning, which the count
        // of 4 + 2 + 2 = 8 confirms.
        EXPECT_EQ(store->get_int(key, 5000), 5000);
    }
    for (const char* key : {"blob", "number"}) EXPECT_EQ(store->get_string(key, "dflt"), "dflt") << key;
    for (const char* key : {"infinite", "words"}) EXPECT_EQ(store->get_float(key, 2.5f), 2.5f) << key;
    EXPECT_EQ(store->get_int("fine", 5000), 6100);
    auto warnings = take_log("warning");
    EXPECT_EQ(warnings.size(), 8u) << "one warning a key, however often it is read";
    EXPECT_EQ(store->snapshot(), (nlohmann::json{{"ints", {{"fine", 6100}}}, {"floats", nlohmann::json::object()},
                                                 {"strings", nlohmann::json::object()}}))
        << "a snapshot shows what reads return";
}

TEST_F(SqliteStoreFile, TextThatIsNotUtf8IsShownWithReplacementCharacters) {
    {
        auto store = SqliteStore::open(file);
        store->set_string("PlayerName", "Ace");
    }
    // One flipped byte, as a failing card might leave it.
    exec_file(file, "UPDATE prefs SET value = CAST(x'41ff6365' AS TEXT) WHERE key = 'PlayerName'");
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    // The byte ff is never valid in UTF-8, so it alone becomes U+FFFD, the bytes EF BF BD. The
    // literal is split because the letters c and e would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(store->get_string("PlayerName"), "A\xEF\xBF\xBD" "ce");
    nlohmann::json snap = store->snapshot();
    // By default the JSON library throws when it encodes a string that is not valid UTF-8.
    EXPECT_NO_THROW(snap.dump()) << "a report of the store always encodes";
    EXPECT_EQ(snap["strings"]["PlayerName"], "A\xEF\xBF\xBD" "ce");
}

TEST_F(SqliteStoreFile, AWriteReachesTheMainFileWithinMomentsWithoutASave) {
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    store->set_int("TotalGoldValue", 6100);
    // The background sync folds the log into the main file; the copy below sees the main file alone.
    std::string seen;
    // Waits for up to 60 rounds of 50 ms, about three seconds. A copy taken while the file is
    // being updated may be unreadable; the query then gives an empty string and the loop tries
    // again.
    for (int tries = 0; tries < 60 && seen != "6100"; ++tries) {
        usleep(50 * 1000);
        // copy_file refuses to overwrite, so the last round's copy has to go first.
        fs::remove(dir / "copy.db");
        fs::copy_file(file, dir / "copy.db");
        seen = query_file(dir / "copy.db", "SELECT value FROM prefs WHERE key = 'TotalGoldValue'");
    }
    EXPECT_EQ(seen, "6100");
}

TEST_F(SqliteStoreFile, AWriteThatFailsIsKeptAndLoggedOnce) {
    // A store whose log is read-only: it opens, reads, and every write fails. The child drops
    // root's rights first, which would otherwise write through the file's mode. The log is one
    // another connection left behind with a value in it, copied while that connection was open.
    SqliteStore::open(file).reset();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // With automatic checkpoints off, the row stays in the log and does not reach the main
        // file.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0; INSERT INTO prefs VALUES ('TotalGoldValue', 'int', 6100)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Copied before the close, because closing the last connection folds the log into the main
        // file and deletes it.
        fs::copy_file(file, dir / "crashed.db");
        fs::copy_file(dir / "prefs.db-wal", dir / "crashed.db-wal");
        sqlite3_close(db);
    }
    // The child may run as another user, who needs to enter the directory and create SQLite's
    // helper files there. Only the log is left without write permission.
    fs::permissions(dir.path, fs::perms::all);
    fs::permissions(dir / "crashed.db", fs::perms::all);
    fs::permissions(dir / "crashed.db-wal", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A failed check in a forked child would not reach the parent's test result, so each step
        // has an exit code of its own, from 10 to 16.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
        log::clear_lines();
        auto store = SqliteStore::open(dir / "crashed.db");
        if (!store) _exit(11);
        // The value exists only in the copied log, so reading it proves that the read-only log is
        // in use.
        if (store->get_int("TotalGoldValue") != 6100) _exit(12);
        if (store->write_failed()) _exit(13);
        store->set_int("TotalGoldValue", 7200);
        store->set_int("complete2", 1);
        if (!store->write_failed()) _exit(14);
        // Two writes have failed by now; the kept message must still name the first one's key, and
        // the log must hold a single error.
        if (store->write_failure().find("TotalGoldValue") == std::string::npos) _exit(15);
        if (take_log("error").size() != 1) _exit(16);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Tells a crash from an orderly exit, since the exit code means nothing if a signal ended the
    // child.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the exit codes in the child above";
}

TEST_F(SqliteStoreFile, AnUnusableDirectoryFallsBackToMemory) {
    // An ordinary file in the middle of the path makes it impossible to create the directory, even
    // for root, whom permissions would not stop.
    write_file(dir / "occupied", "a file where the data directory should be");
    fs::path unusable = dir / "occupied" / "strikepoint";

    // Opening the file store directly only reports failure with a null pointer; the fallback to
    // memory is open_player_store's doing.
    EXPECT_EQ(SqliteStore::open(unusable / "prefs.db"), nullptr);
    // Drops whatever the direct attempt logged, so the errors checked below come from
    // open_player_store.
    log::clear_lines();
    auto store = open_player_store(unusable);
    ASSERT_TRUE(store);
    EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    auto errors = take_log("error");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(unusable.string()), std::string::npos) << errors[0];
    store->set_int("TotalGoldValue", 6100);
    EXPECT_EQ(store->get_int("TotalGoldValue"), 6100) << "play goes on";
}

}  // namespace
}  // namespace sp
