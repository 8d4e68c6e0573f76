// Scripts and command lines that try to break the game: numbers beyond every bound, names that
// carry terminal codes, a store that cannot write. Each ends in a clear error, never a wrap, a
// hang or a crash.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/store/data_dir.h"
#include "engine/store/store.h"
#include "tests/app/session_fixture.h"
#include "tests/engine/store/store_fixtures.h"

namespace sp::session {
namespace {

namespace fs = std::filesystem;
using testing::Session;

// The reason is the full text after the prefix, without the closing newline, because the test
// compares the whole error output.
struct BadLine {
    const char* line;
    const char* reason;  // what follows "script line 2: "
};

// Line 1 stores a marker; every bad line 2 must stop the run without touching it.
const BadLine kBadLines[] = {
    {R"({"do":"hold","key":"W","frames":1000000000})", "\"frames\" must be a whole number from 1 to 1000000"},
    {R"({"do":"hold","key":"W","frames":2147483647})", "\"frames\" must be a whole number from 1 to 1000000"},
    {R"({"do":"frames","n":2147483648})", "\"n\" must be a whole number from 0 to 1000000"},
    {R"({"do":"frames","n":-2147483649})", "\"n\" must be a whole number from 0 to 1000000"},
    {R"({"do":"frames","n":2.5})", "\"n\" must be a whole number"},
    {R"({"do":"seconds","s":1e9})", "\"s\" must be 0 to 1000000"},
    {R"({"do":"look","x":1,"y":0,"frames":4294967297})", "\"frames\" must be a whole number from 1 to 1000000"},
    {R"({"do":"mission","level":4294967297})", "\"level\" must be a whole number from 1 to 18"},
    {R"({"do":"mission","tdm":1})", "\"tdm\" must be true or false"},
    {R"({"do":"mission","practice":"yes"})", "\"practice\" must be true or false"},
    {R"({"do":"scene","index":4294967297})", "\"index\" must be a whole number from -2147483648 to 2147483647"},
    {R"({"do":"set","key":"Marker","int":2147483648})", "\"int\" must be a whole number from -2147483648 to 2147483647"},
    {R"({"do":"set","key":"Marker","float":1e39})", "\"float\" must be -3e+38 to 3e+38"},
    {R"({"do":"seed","n":1e300})", "\"n\" must be a whole number from 0 to 18446744073709551615"},
    {R"({"do":"seed","n":-1})", "\"n\" must be a whole number from 0 to 18446744073709551615"},
    {R"({"do":"memory","mb":0})", "\"mb\" must be a whole number from 1 to 16777216"},
    {R"({"do":"dt","s":1e-30})", "\"s\" must be 0.0001 to 1"},
    {R"({"do":"frames","n":1e400})", "not JSON (a number too large to read)"},
    {R"({"do":"frames" "n":1})", "not JSON (syntax error at character 18)"},
    {R"({"do":"ad_request","sequence":9223372036854775808})", "\"sequence\" must be a whole number from -2147483648 to 2147483647"},
    // Names are echoed escaped: no colours, no cursor moves, no forged line of its own.
    {"{\"do\":\"press\",\"name\":\"\\u001b[31mred\"}", "no shown, interactable button named \"\\x1b[31mred\""},
    {"{\"do\":\"press\",\"name\":\"x\\nscript line 99: fine\"}",
     "no shown, interactable button named \"x\\nscript line 99: fine\""},
};

// Each bad line sits between a line that stores 7 and a snapshot. The 7 must survive, which
// matters for the lines that aim at "Marker" themselves, and the empty output shows that the
// snapshot never ran.
TEST(ScriptBounds, EveryOutOfRangeOrMalformedLineIsRefusedByName) {
    for (const BadLine& bad : kBadLines) {
        SCOPED_TRACE(bad.line);
        Session s(std::string(R"({"do":"set","key":"Marker","int":7})") + "\n" + bad.line + "\n{\"do\":\"snapshot\"}\n");
        EXPECT_EQ(s.code, 2);
        // An exact comparison, so a second error line fails too. A name echoed with a raw newline
        // or escape byte would differ from the escaped text expected here.
        EXPECT_EQ(s.err.str(), std::string("script line 2: ") + bad.reason + "\n");
        EXPECT_TRUE(s.out.str().empty()) << "nothing after the bad line runs";
        EXPECT_EQ(s.world->store().get_int("Marker"), 7);
    }
}

// 1000000 is the largest hold that is accepted. The command must return without running those
// frames, since the Escape press and three frames that follow have to happen while W is still
// down.
TEST(ScriptBounds, ALongHoldQueuesTwoEventsAndReleasesOnTime) {
    Session s(R"({"do":"hold","key":"W","frames":1000000}
{"do":"key","key":"Escape"}
{"do":"frames","n":3}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.err.str();
    EXPECT_TRUE(s.world->input().key("W")) << "still held after 3 of 1000000 frames";
    EXPECT_FALSE(s.world->input().key("Escape"));
}

// Both numbers are within their own ranges, but 1000 seconds at 0.0001 per frame is 10000000
// frames, ten times what one command may run. The product needs its own check.
TEST(ScriptBounds, SecondsAtATinyFrameDurationIsRefusedUpFront) {
    Session s(R"({"do":"dt","s":0.0001}
{"do":"seconds","s":1000}
)");
    EXPECT_EQ(s.code, 2);
    // A search from the end limited to position 0 is a test for a prefix. The text stops at
    // "1000000", so it also matches a count such as 10000000 or one slightly above it from
    // rounding.
    EXPECT_EQ(s.err.str().rfind("script line 2: \"s\" takes 1000000", 0), 0u) << s.err.str();
    EXPECT_NE(s.err.str().find("one command runs at most 1000000"), std::string::npos) << s.err.str();
}

// Game over leaves time stopped and a static flag set, and both could leak into a mission started
// later in the same session. The second snapshot checks that time moves again.
TEST(ScriptMission, AMissionAfterAGameOverStartsInPlay) {
    Session s(R"({"do":"mission","level":1}
{"do":"frames","n":5}
{"do":"press","name":"StartMissionBtn"}
{"do":"hurt_player","amount":100000}
{"do":"seconds","s":8}
{"do":"snapshot"}
{"do":"mission","level":2}
{"do":"frames","n":5}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.err.str();
    auto snaps = s.snapshots();
    ASSERT_EQ(snaps.size(), 2u);
    ASSERT_EQ(snaps[0]["statics"]["GameController.isGameover"], true);
    // Makes sure that the first mission really was frozen; otherwise the check for a scale of 1
    // would prove nothing.
    ASSERT_EQ(snaps[0]["time_scale"], 0.0) << "the game over froze the first mission";
    EXPECT_EQ(snaps[1]["time_scale"], 1.0);
    EXPECT_GT(snaps[1]["time"].get<double>(), snaps[0]["time"].get<double>()) << "game time runs again";
}

// The starting balance is 647 below the largest 32-bit int, 2147483647. A win that pays more than
// that must stop at the limit, where plain addition would overflow.
TEST(ScriptMission, AWinAtTheTopOfTheCoinRangeKeepsTheBalanceThere) {
    Session s(R"({"do":"set","key":"TotalGoldValue","int":2147483000}
{"do":"mission","level":1}
{"do":"frames","n":5}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":5}
{"do":"damage","component":"CharacterDamage","all":true,"amount":100000}
{"do":"seconds","s":12}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.err.str();
    auto snap = s.snapshots().at(0);
    // Without a completed level no coins would be due, so this is asserted before the balance is
    // read.
    ASSERT_EQ(snap["statics"]["GameController.isLevelComplete"], true);
    EXPECT_EQ(snap["store"]["ints"]["TotalGoldValue"], 2147483647);
}

// The game's binary with `args`, its exit code and what it wrote to either stream.
struct Ran {
    // Stays -1 when the program could not be started or did not exit normally, a value that none
    // of the tests expects.
    int code = -1;
    std::string output;
};
// The command goes through the shell, which splits the arguments and merges both streams into one.
// An argument with spaces or shell characters would have to be quoted by the caller.
Ran run_binary(const std::string& args) {
    std::string cmd = std::string(SP_STRIKEPOINT_BINARY) + " " + args + " 2>&1";
    Ran r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    // The output is read to its end before pclose waits, so a program that prints more than the
    // pipe holds cannot block for good.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLine, BadCountsAndPathsGiveAClearError) {
    sp::testing::TempDir dir;
    struct Case {
        std::string args;
        std::string message;
    };
    // Long arguments are cut after 80 bytes: "--" plus 300 letters is 302 bytes, of which the two
    // dashes and 78 letters are shown. The newline at the end of those messages checks that
    // nothing follows the byte count.
    const Case cases[] = {
        {"--headless --frames -5", "--frames needs a whole number from 0 to 10000000, not '-5'"},
        {"--headless --frames 1e12", "--frames needs a whole number from 0 to 10000000, not '1e12'"},
        {"--headless --seed 1e300", "--seed needs a whole number from 0 to 18446744073709551615, not '1e300'"},
        {"--headless --level 4294967297", "--level needs a whole number from 1 to 18, not '4294967297'"},
        {"--headless --script " + dir.path.string(), "cannot read script '" + dir.path.string() + "': it is a directory"},
        {"--headless --content-dir " + (dir / "missing").string(), "--content-dir '" + (dir / "missing").string() + "' is not a directory"},
        // A long argument is quoted in part, so the message stays readable.
        {"--headless --" + std::string(300, 'x'), "unknown option '--" + std::string(78, 'x') + "... (302 bytes)'\n"},
        {"--headless --seed " + std::string(200, '7'),
         "--seed needs a whole number from 0 to 18446744073709551615, not '" + std::string(80, '7') + "... (200 bytes)'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The data folder is inside the temporary one, so a run that wrongly gets past its
        // arguments still leaves a real player's store alone.
        Ran r = run_binary(c.args + " --data-dir " + (dir / "data").string());
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find("strikepoint: " + c.message), std::string::npos) << r.output;
    }
}

TEST(CommandLine, ADamagedNameInTheStoreStillSnapshots) {
    sp::testing::TempDir dir;
    fs::path data = dir / "data";
    // One frame is enough for the game to create the store and its prefs table, which the INSERT
    // below needs.
    ASSERT_EQ(run_binary("--headless --frames 1 --data-dir " + data.string()).code, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.db").c_str(), &db), SQLITE_OK);
    // The bytes are an "A" followed by ff, which cannot occur in UTF-8. The cast makes SQLite keep
    // them as text, not as a blob.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('PlayerName', 'string', CAST(x'41ff' AS TEXT))", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    sp::testing::write_file(dir / "s.jsonl", "{\"do\":\"launch\"}\n{\"do\":\"frames\",\"n\":5}\n{\"do\":\"snapshot\"}\n");
    Ran r = run_binary("--headless --data-dir " + data.string() + " --script " + (dir / "s.jsonl").string());
    EXPECT_EQ(r.code, 0) << r.output;
    // The bad byte must come out as the three bytes of U+FFFD, the replacement character, with the
    // "A" before it kept. The snapshot then stays valid JSON.
    EXPECT_NE(r.output.find("\"PlayerName\":\"A\xEF\xBF\xBD\""), std::string::npos) << r.output;
}

TEST(CommandLine, AWriteThatCannotBeSavedFailsTheScript) {
    sp::testing::TempDir dir;
    fs::path data = dir / "data";
    fs::create_directories(data);
    // A store left with its log by a crash, the log then made read-only.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data / "prefs.db").c_str(), &db), SQLITE_OK);
        sqlite3_close(db);
    }
    // Lets the game set up its own table and journal mode before the test writes to the file
    // directly.
    ASSERT_EQ(run_binary("--headless --frames 1 --data-dir " + data.string()).code, 0);
    {
        sqlite3* db = nullptr;
        sqlite3_open((data / "prefs.db").c_str(), &db);
        // With automatic checkpoints off, the inserted 6100 stays in the -wal file and is not
        // moved into prefs.db.
        sqlite3_wal_autocheckpoint(db, 0);
        sqlite3_exec(db, "INSERT INTO prefs VALUES ('TotalGoldValue', 'int', 6100)", nullptr, nullptr, nullptr);
        // Both files are copied while the connection is open, because closing the last connection
        // normally checkpoints the log and deletes it. The copies are what a crash would have
        // left.
        fs::copy_file(data / "prefs.db", dir / "prefs.db");
        fs::copy_file(data / "prefs.db-wal", dir / "prefs.db-wal");
        sqlite3_close(db);
    }
    fs::remove(data / "prefs.db");
    fs::rename(dir / "prefs.db", data / "prefs.db");
    fs::rename(dir / "prefs.db-wal", data / "prefs.db-wal");
    // The child may run as another user, who must be able to enter both folders and create files
    // beside the store. The log is then the one file that refuses writes.
    for (const fs::path& p : {dir.path, data}) fs::permissions(p, fs::perms::all);
    fs::permissions(data / "prefs.db", fs::perms::all);
    fs::permissions(data / "prefs.db-wal", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    sp::testing::write_file(dir / "s.jsonl", "{\"do\":\"snapshot\"}\n{\"do\":\"set\",\"key\":\"TotalGoldValue\",\"int\":7200}\n"
                                             "{\"do\":\"snapshot\"}\n");
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root writes through a file's mode; a plain user is what a player is.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(100);
        dup2(pipe_fds[1], 1);
        dup2(pipe_fds[1], 2);
        close(pipe_fds[0]);
        execl(SP_STRIKEPOINT_BINARY, SP_STRIKEPOINT_BINARY, "--headless", "--data-dir", data.c_str(), "--script",
              (dir / "s.jsonl").c_str(), static_cast<char*>(nullptr));
        // Reached when execl fails. 101 here and 100 above differ from the 3 expected below, so a
        // broken setup is not taken for the game's answer.
        _exit(101);
    }
    // The parent's copy of the write end has to be closed, or the read loop would never see the
    // end of the output.
    close(pipe_fds[1]);
    std::string output;
    char buf[4096];
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << output;
    EXPECT_NE(output.find("\"TotalGoldValue\":6100"), std::string::npos) << "the store opened and read: " << output;
    EXPECT_NE(output.find("script line 2: progress could not be saved: could not write 'TotalGoldValue'"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("\"TotalGoldValue\":7200"), std::string::npos) << "the run stops at the failed write";
}

// The game's binary in a child that first runs `prepare` (to drop root's rights, or to limit what
// it may write), with its exit code and everything it printed.
Ran run_binary_as(const std::function<bool()>& prepare, const std::vector<std::string>& args) {
    // If pipe or fork fails, the result goes back with its code still -1, and the caller's check
    // on the code fails.
    int pipe_fds[2];
    Ran r;
    if (pipe(pipe_fds) != 0) return r;
    pid_t child = fork();
    if (child < 0) return r;
    if (child == 0) {
        // Runs after the fork, so giving up root or limiting file sizes affects the child and the
        // game it becomes, while the test process keeps its rights.
        if (!prepare()) _exit(100);
        dup2(pipe_fds[1], 1);
        dup2(pipe_fds[1], 2);
        close(pipe_fds[0]);
        // execv wants an array of pointers that ends in null. The strings belong to args, which
        // stays alive until the child's image is replaced.
        std::vector<char*> argv{const_cast<char*>(SP_STRIKEPOINT_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(SP_STRIKEPOINT_BINARY, argv.data());
        _exit(101);
    }
    close(pipe_fds[1]);
    char buf[4096];
    // Drains the pipe before waiting for the child; in the other order a child with much to print
    // would block on a full pipe while the parent waited for it.
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A store that cannot keep a single write once ran in memory and exited 0: the player learnt of
// it only by finding the progress gone.
TEST(CommandLine, AStoreThatCannotKeepWritesFailsTheRun) {
    struct Case {
        const char* name;
        bool stored_before;  // a store with 6100 coins is there, which must still be shown
        std::function<bool()> prepare;
    };
    // Root is not held back by file modes, so the first case changes to user 65534 when the tests
    // run as root. Under a plain user there is nothing to do.
    const Case cases[] = {
        {"a read-only data folder", true, [] { return geteuid() != 0 || setuid(65534) == 0; }},
        {"a full disk", false,
         [] {
             // No file may grow: as a disk with no room left, for the store and everything else.
             std::signal(SIGXFSZ, SIG_IGN);
             // With a limit of 0 no regular file can be extended, and with SIGXFSZ ignored the
             // write returns an error instead of killing the process. Both settings survive execv.
             // Pipes are not subject to the limit, so the game's messages still arrive.
             const rlimit none{0, 0};
             return setrlimit(RLIMIT_FSIZE, &none) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sp::testing::TempDir dir;
        const fs::path data = dir / "data";
        fs::create_directories(data);
        if (c.stored_before) {
            // The coins are stored by a normal run while the folder is still writable. After that
            // the files lose their write bits, and the folder keeps read and execute so that the
            // store can be found and opened for reading.
            sp::testing::write_file(dir / "set.jsonl", "{\"do\":\"set\",\"key\":\"TotalGoldValue\",\"int\":6100}\n");
            ASSERT_EQ(run_binary("--headless --data-dir " + data.string() + " --script " + (dir / "set.jsonl").string()).code,
                      0);
            for (auto& e : fs::directory_iterator(data))
                fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        }
        // The child may be another user and must reach the data folder and the script through this
        // one.
        fs::permissions(dir.path, fs::perms::all);
        sp::testing::write_file(dir / "s.jsonl", "{\"do\":\"snapshot\"}\n");
        Ran r = run_binary_as(c.prepare, {"--headless", "--data-dir", data.string(), "--script", (dir / "s.jsonl").string()});
        // Restored before the checks, whatever their outcome: without write permission on the
        // folder a plain user could not delete the files in it.
        fs::permissions(data, fs::perms::all);
        EXPECT_EQ(r.code, 3) << r.output;
        EXPECT_NE(r.output.find("progress could not be saved: could not open '" + (data / "prefs.db").string() + "'"),
                  std::string::npos)
            << r.output;
        if (c.stored_before) {
            // The failed run must still print its snapshot with the 6100 read from the store. The
            // full disk case has no earlier store, so there is nothing to look for.
            EXPECT_NE(r.output.find("\"TotalGoldValue\":6100"), std::string::npos) << "what it holds is shown: " << r.output;
        }
    }
}

// A second copy of the game on one data folder would lose and revert the first one's writes.
TEST(CommandLine, ASecondCopyOnTheSameDataFolderExitsFive) {
    sp::testing::TempDir dir;
    fs::path data = dir / "data";
    fs::create_directories(data);
    // Two pipes keep the processes in step: "ready" tells the parent that the claim was made, and
    // "done" keeps the child alive, and the folder claimed, until the parent has run the second
    // copy.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The child must drop its own write end of "done", or its read below would wait for ever
        // after the parent closes the other one.
        close(done[1]);
        std::string why;
        char c = claim_data_dir(data, why) == DataDirClaim::Held ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        if (read(done[0], &c, 1) < 0) _exit(1);
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has tried its claim, so the second copy cannot start too early and
    // take the folder itself.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    Ran second = run_binary("--headless --frames 1 --data-dir " + data.string());
    // Nothing is written to "done"; closing it ends the child's read with 0 bytes, and the child
    // exits. The wait on the next line makes sure it is gone before the folder is tried again.
    close(done[1]);
    waitpid(first, nullptr, 0);
    EXPECT_EQ(second.code, 5) << second.output;
    EXPECT_NE(second.output.find("strikepoint: data folder " + data.string() + " is in use by another copy of the game"),
              std::string::npos)
        << second.output;
    // The first process claims the folder but opens no store, so a prefs.db here could only come
    // from the second copy getting past the claim.
    EXPECT_FALSE(fs::exists(data / "prefs.db")) << "the second copy opened nothing";
    EXPECT_EQ(run_binary("--headless --frames 1 --data-dir " + data.string()).code, 0) << "free once the first has gone";
}

}  // namespace
}  // namespace sp::session
