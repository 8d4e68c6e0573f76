// What the store does with files it cannot trust or cannot write: nothing a player kept is lost,
// reverted or written through a link, and every failure is said.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xxhash.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <regex>

#include "engine/analytics/analytics.h"
#include "engine/store/data_dir.h"
#include "engine/store/intent_journal.h"
#include "engine/store/player_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/engine/store/store_fixtures.h"

namespace sp {
namespace {

namespace fs = std::filesystem;
using testing::held;
using testing::read_file;
using testing::take_log;
using testing::TempDir;
using testing::write_file;


// Runs `body` in a child process and gives its exit code (-1 when it died).
int in_child(const std::function<int()>& body) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A plain user: root writes through every mode, a player does not.
bool become_plain_user() { return geteuid() != 0 || setuid(65534) == 0; }

std::vector<fs::path> set_aside_beside(const fs::path& file) {
    std::vector<fs::path> out;
    const std::regex aside(std::regex_replace(file.filename().string(), std::regex(R"([.\-])"), R"(\$&)") +
                           R"(\.corrupt-\d{8}-\d{6}(-\d+)?)");
    for (auto& e : fs::directory_iterator(file.parent_path()))
        if (std::regex_match(e.path().filename().string(), aside)) out.push_back(e.path());
    return out;
}

struct StoreTrust : ::testing::Test {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    fs::path journal = IntentJournal::path_for(file);
    void SetUp() override { log::clear_lines(); }

    // The file holds `TotalGoldValue` = 1000; a killed run left 2000 and complete2 = 1 in the
    // journal only.
    void leave_pending_writes() {
        {
            auto store = SqliteStore::open(file);
            ASSERT_TRUE(store);
            store->set_int("TotalGoldValue", 1000);
        }
        ASSERT_EQ(in_child([&] {
                      auto store = SqliteStore::open(file, held());
                      if (!store) return 3;
                      store->set_int("TotalGoldValue", 2000);
                      store->set_int("complete2", 1);
                      return 0;
                  }),
                  0);
        log::clear_lines();
    }
};

// Journals damaged in ways that once lost their pending writes without a word, or wrote past the
// mapping. Each must be set aside whole, said once, and the store must go on writing.
TEST_F(StoreTrust, AJournalThatCannotBeTrustedIsSetAsideAndSaid) {
    struct Damage {
        const char* name;
        std::function<void(std::string& bytes)> make;
    };
    // Header copy 1 (offset 512) is the newer after the open and the replayed run's writes.
    auto newer_copy = [](const std::string& bytes) {
        std::uint64_t g0, g1;
        std::memcpy(&g0, bytes.data() + 8, 8);
        std::memcpy(&g1, bytes.data() + 512 + 8, 8);
        return g1 > g0 ? std::size_t{512} : std::size_t{0};
    };
    // A header that passes its own check but whose mark is off the records' grid.
    auto crafted_mark = [&](std::string& bytes) {
        const std::size_t at = newer_copy(bytes);
        const std::uint64_t done_pos = IntentJournal::kRingBytes - 3;
        std::memcpy(bytes.data() + at + 32, &done_pos, 8);
        const std::uint64_t check = XXH3_64bits(bytes.data() + at, 48);
        std::memcpy(bytes.data() + at + 48, &check, 8);
    };
    const Damage cases[] = {
        {"one flipped byte in the newer header copy",
         [&](std::string& b) { b[newer_copy(b) + 30] = static_cast<char>(b[newer_copy(b) + 30] ^ 0x01); }},
        {"a journal cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"a mark that is not on a whole word", crafted_mark},
        {"records with both headers gone", [](std::string& b) { std::fill(b.begin(), b.begin() + 4096, '\0'); }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        leave_pending_writes();
        std::string bytes = read_file(journal);
        d.make(bytes);
        write_file(journal, bytes);

        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        auto errors = take_log("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("cannot be trusted"), std::string::npos) << errors[0];
        auto aside = set_aside_beside(journal);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read_file(aside[0]), bytes) << "kept as found";
        EXPECT_EQ(store->get_int("TotalGoldValue"), 1000) << "nothing half-applied";
        EXPECT_FALSE(store->write_failed()) << store->write_failure();
        store->set_int("TotalGoldValue", 3000);
        store.reset();
        EXPECT_EQ(SqliteStore::open(file)->get_int("TotalGoldValue"), 3000) << "a fresh journal works";
        EXPECT_TRUE(take_log("error").empty());
    }
}

// A kill in the middle of a header leaves that copy marked as being written: the other copy still
// names every record past it, so they are replayed, not set aside.
TEST_F(StoreTrust, AHeaderCutShortByAKillFallsBackToTheOtherCopy) {
    {
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        store->set_int("TotalGoldValue", 1000);
    }
    // The writer applies 2000 and is killed while its header says so; complete2 is still pending.
    ASSERT_EQ(in_child([&] {
                  auto store = SqliteStore::open(file);
                  if (!store) return 3;
                  store->set_int("TotalGoldValue", 2000);
                  store->save();
                  store->set_int("complete2", 1);
                  _exit(store->write_failed() ? 4 : 0);
              }),
              0);
    std::string bytes = read_file(journal);
    std::uint64_t g0, g1;
    std::memcpy(&g0, bytes.data() + 8, 8);
    std::memcpy(&g1, bytes.data() + 512 + 8, 8);
    ASSERT_NE(g0, 0u);
    ASSERT_NE(g1, 0u);
    const std::size_t newer = g1 > g0 ? 512 : 0;
    const std::uint64_t being_written = 0x5752495445212121;
    std::memcpy(bytes.data() + newer + 64, &being_written, 8);
    bytes[newer + 33] = static_cast<char>(bytes[newer + 33] ^ 0x01);  // half of its mark new
    write_file(journal, bytes);
    log::clear_lines();

    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get_int("TotalGoldValue"), 2000);
    EXPECT_EQ(store->get_int("complete2"), 1);
    EXPECT_TRUE(take_log("error").empty());
    EXPECT_TRUE(set_aside_beside(journal).empty());
}

// Records a journal kept for one store file never land in another: a file copied in from elsewhere
// (a backup of another install) or made anew where the old one was deleted.
TEST_F(StoreTrust, AnotherStoresJournalIsSetAsideNotReplayed) {
    struct Beside {
        const char* name;
        int coins_kept;  // what the file beside the journal holds
        std::function<void(const fs::path& elsewhere)> make;
    };
    auto remove_file_and_log = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    };
    const Beside cases[] = {
        {"a file restored from another install", 400,
         [&](const fs::path& elsewhere) {
             remove_file_and_log();
             fs::copy_file(elsewhere, file);
         }},
        {"a new file where the old one was deleted", 5000, [&](const fs::path&) { remove_file_and_log(); }},
    };
    for (const Beside& b : cases) {
        SCOPED_TRACE(b.name);
        fs::remove_all(dir.path);
        fs::create_directories(dir.path / "other");
        const fs::path elsewhere = dir / "other" / "prefs.db";
        {
            auto other = SqliteStore::open(elsewhere);
            ASSERT_TRUE(other);
            other->set_int("TotalGoldValue", 400);
        }
        leave_pending_writes();
        b.make(elsewhere);
        const std::string pending = read_file(journal);

        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->get_int("TotalGoldValue", 5000), b.coins_kept) << "no record of the other file's applied";
        EXPECT_EQ(store->get_int("complete2"), 0);
        auto errors = take_log("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("written for another store file"), std::string::npos) << errors[0];
        auto aside = set_aside_beside(journal);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read_file(aside[0]), pending) << "kept as found";
        store->set_int("TotalGoldValue", 900);
        store.reset();
        EXPECT_EQ(SqliteStore::open(file)->get_int("TotalGoldValue"), 900) << "the new journal is this file's own";
        EXPECT_TRUE(take_log("error").empty());
    }
}

// A journal and a file from before journals named their file: the writes a killed run of that
// game left are replayed once, and from then on both carry the file's identity.
TEST_F(StoreTrust, AJournalThatNamesNoFileIsReplayedOnce) {
    leave_pending_writes();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "DROP TABLE store_identity; PRAGMA user_version = 1", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Both header copies as the older game wrote them: version 1, checked up to where the file's
    // identity now sits.
    std::string bytes = read_file(journal);
    for (std::size_t at : {std::size_t{0}, std::size_t{512}}) {
        const std::uint32_t version = 1;
        std::memcpy(bytes.data() + at + 4, &version, 4);
        const std::uint64_t check = XXH3_64bits(bytes.data() + at, 40);
        std::memcpy(bytes.data() + at + 40, &check, 8);
        std::memset(bytes.data() + at + 48, 0, 8);
    }
    write_file(journal, bytes);

    {
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->get_int("TotalGoldValue"), 2000);
        EXPECT_EQ(store->get_int("complete2"), 1);
        EXPECT_TRUE(take_log("error").empty());
        EXPECT_TRUE(set_aside_beside(journal).empty());
        store->set_int("TotalGoldValue", 2500);
    }
    // Now named: the same journal beside another file is refused.
    const std::string named = read_file(journal);
    std::uint32_t v0, v1;
    std::memcpy(&v0, named.data() + 4, 4);
    std::memcpy(&v1, named.data() + 512 + 4, 4);
    EXPECT_EQ(std::max(v0, v1), 2u);
    EXPECT_EQ(SqliteStore::open(file)->get_int("TotalGoldValue"), 2500);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    EXPECT_EQ(SqliteStore::open(file)->get_int("TotalGoldValue", 5000), 5000);
    EXPECT_EQ(set_aside_beside(journal).size(), 1u);
}

TEST_F(StoreTrust, TheJournalNeverFollowsALink) {
    struct Link {
        const char* name;
        bool hard;
    };
    for (Link link : {Link{"a symbolic link", false}, Link{"a hard link", true}}) {
        SCOPED_TRACE(link.name);
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        const fs::path victim = dir / "notes.txt";
        write_file(victim, "the player's own notes\n");
        if (link.hard) fs::create_hard_link(victim, journal);
        else fs::create_symlink(victim, journal);

        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        store->set_int("TotalGoldValue", 6100);
        store.reset();
        EXPECT_EQ(read_file(victim), "the player's own notes\n") << "the linked file is untouched";
        auto errors = take_log("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(link.hard ? "hard link" : "symbolic link"), std::string::npos) << errors[0];
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(journal))) << "a journal of its own took its place";
        EXPECT_EQ(SqliteStore::open(file)->get_int("TotalGoldValue"), 6100);
    }
}

// Another user's file where the journal goes could be one the player was made to write into.
TEST_F(StoreTrust, AJournalOfAnotherUsersIsSetAsideNotUsed) {
    leave_pending_writes();
    const std::string theirs = read_file(journal);
    if (chown(journal.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "only root can give a file to another user";
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get_int("TotalGoldValue"), 1000) << "none of its records applied";
    auto errors = take_log("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("belongs to another user"), std::string::npos) << errors[0];
    auto aside = set_aside_beside(journal);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_file(aside[0]), theirs);
    struct stat st {};
    ASSERT_EQ(stat(journal.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, geteuid()) << "a journal of its own took its place";
}

TEST_F(StoreTrust, TheAnalyticsLogNeverFollowsALink) {
    const fs::path victim = dir / "notes.txt", log_path = dir / "analytics.jsonl";
    write_file(victim, "notes\n");
    fs::create_symlink(victim, log_path);
    Analytics analytics(log_path.string());
    analytics.custom_event("Level_1_Start");
    analytics.custom_event("Level_1_Won");
    EXPECT_EQ(read_file(victim), "notes\n");
    auto warnings = take_log("warning");
    ASSERT_EQ(warnings.size(), 1u) << "said once, not once an event";
    EXPECT_NE(warnings[0].find("symbolic link"), std::string::npos) << warnings[0];
    EXPECT_EQ(analytics.events().size(), 2u) << "still recorded in memory";
}

// A journal the player cannot open (its mode changed) would otherwise be left in place while
// writes commit around it, and be put back over them once it can be opened again.
TEST_F(StoreTrust, AJournalThatCannotBeOpenedIsSetAsideNotReplayedLater) {
    leave_pending_writes();
    fs::permissions(dir.path, fs::perms::all);
    fs::permissions(file, fs::perms::all);
    fs::permissions(journal, fs::perms::none);
    EXPECT_EQ(in_child([&] {
                  if (!become_plain_user()) return 10;
                  auto store = SqliteStore::open(file);
                  if (!store) return 11;
                  store->set_int("TotalGoldValue", 3000);
                  if (store->write_failed()) return 12;
                  return 0;
              }),
              0);
    log::clear_lines();
    // Whatever is beside the file now, the newer write holds.
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get_int("TotalGoldValue"), 3000);
    EXPECT_FALSE(set_aside_beside(journal).empty()) << "the journal that could not be opened is kept aside";
}

TEST_F(StoreTrust, AReplayedFloatIsJudgedAsTheFilesAre) {
    ASSERT_EQ(in_child([&] {
                  auto store = SqliteStore::open(file, held());
                  if (!store) return 3;
                  store->set_float("Sensitivity", std::nanf(""));
                  store->set_float("AimSensitivity", 2.5f);
                  return 0;
              }),
              0);
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get_float("Sensitivity", 4.0f), 4.0f);
    EXPECT_EQ(store->get_float("AimSensitivity", 4.0f), 2.5f);
    EXPECT_EQ(store->snapshot()["floats"], (nlohmann::json{{"AimSensitivity", 2.5f}}));
}

// A store file that cannot keep writes: the player sees what it holds and is told at once.
TEST_F(StoreTrust, AStoreThatCannotKeepWritesShowsWhatItHoldsAndCountsAsFailed) {
    {
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        store->set_string("PlayerName", "Ace");
        store->set_int("TotalGoldValue", 6100);
    }
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(in_child([&] {
                  if (!become_plain_user()) return 10;
                  log::clear_lines();
                  auto store = open_player_store(dir.path);
                  if (!store) return 11;
                  if (store->get_string("PlayerName") != "Ace") return 12;
                  if (store->get_int("TotalGoldValue", 5000) != 6100) return 13;
                  if (!store->write_failed()) return 14;
                  if (store->write_failure().find(file.string()) == std::string::npos) return 15;
                  store->set_int("TotalGoldValue", 7200);
                  if (store->get_int("TotalGoldValue") != 7200) return 16;  // play goes on
                  if (take_log("error").empty()) return 17;
                  return 0;
              }),
              0)
        << "see the exit codes in the child above";
    fs::permissions(dir.path, fs::perms::all);
}

TEST_F(StoreTrust, ADataDirectoryThatCannotBeMadeCountsAsFailed) {
    write_file(dir / "occupied", "a file where the data directory should be");
    for (const fs::path& where : {dir / "occupied" / "strikepoint", fs::path()}) {
        SCOPED_TRACE(where.string());
        auto store = open_player_store(where);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->write_failed());
        EXPECT_FALSE(store->write_failure().empty());
    }
}

// Two games started at once on a new folder: the table's check and its creation are one
// transaction, so neither loses a write nor takes the other's new file for a corrupt one.
TEST_F(StoreTrust, TwoStoresOpeningANewFileAtOnceKeepBothWrites) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int who = 0; who < 2; ++who) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(go[1]);
                char c;
                if (read(go[0], &c, 1) != 0) _exit(9);
                auto store = SqliteStore::open(file);
                if (!store) _exit(3);
                store->set_int("player" + std::to_string(who), 1);
                const bool failed = store->write_failed();
                store.reset();
                _exit(failed ? 4 : 0);
            }
            children.push_back(child);
        }
        close(go[0]);
        close(go[1]);  // both start on the same instant
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        }
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->get_int("player0"), 1);
        EXPECT_EQ(store->get_int("player1"), 1);
        EXPECT_TRUE(set_aside_beside(file).empty());
    }
}

TEST(DataDirClaim, OneCopyOfTheGamePerDataFolder) {
    TempDir dir;
    std::string why;
    // Another process holds it, as a second copy of the game would find it.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(done[1]);
        std::string w;
        char c = claim_data_dir(dir.path, w) == DataDirClaim::Held ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        if (read(done[0], &c, 1) < 0) _exit(1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_EQ(claim_data_dir(dir.path, why), DataDirClaim::InUse);
    EXPECT_EQ(data_dir_in_use_message(dir.path),
              "data folder " + dir.path.string() + " is in use by another copy of the game");
    close(done[1]);
    waitpid(child, nullptr, 0);
    // Free once that copy has gone; held from then on, however often this process asks.
    EXPECT_EQ(claim_data_dir(dir.path, why), DataDirClaim::Held);
    EXPECT_EQ(claim_data_dir(dir.path / ".", why), DataDirClaim::Held);
}

}  // namespace
}  // namespace sp
