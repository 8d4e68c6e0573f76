// What every store promises, checked on the in-memory store and on the SQLite file alike.

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/store/sqlite_store.h"
#include "engine/store/store.h"
#include "tests/engine/store/store_fixtures.h"

namespace sp {
namespace {

using testing::take_log;

struct MemoryKind {
    static std::unique_ptr<Store> make(const testing::TempDir&) { return std::make_unique<MemoryStore>(); }
};
struct SqliteKind {
    static std::unique_ptr<Store> make(const testing::TempDir& dir) { return SqliteStore::open(dir / "prefs.db"); }
};

// Each test below runs once for each kind, with make() as the only difference between the runs. A
// test passes only on what the Store interface shows, so both stores must give the same answers.
template <class Kind>
struct StoreContract : ::testing::Test {
    // Declared before store, so it is destroyed after it: the SQLite file is closed before its
    // directory is removed.
    testing::TempDir dir;
    std::unique_ptr<Store> store;
    void SetUp() override {
        // Cleared before the store is made, so an error logged while opening also counts in a test
        // that checks the log.
        log::clear_lines();
        store = Kind::make(dir);
        ASSERT_TRUE(store);
    }
};
using Kinds = ::testing::Types<MemoryKind, SqliteKind>;
TYPED_TEST_SUITE(StoreContract, Kinds);

TYPED_TEST(StoreContract, AbsentKeyGivesTheCallersDefault) {
    // The base class depends on the template argument, so its members are found only through
    // this->.
    Store& s = *this->store;
    EXPECT_EQ(s.get_int("TotalGoldValue", 5000), 5000);
    EXPECT_EQ(s.get_int("TotalGoldValue"), 0);
    EXPECT_FLOAT_EQ(s.get_float("Sensitivity", 4.0f), 4.0f);
    EXPECT_FLOAT_EQ(s.get_float("Sensitivity"), 0.0f);
    EXPECT_EQ(s.get_string("SelectedFlagName", "null"), "null");
    EXPECT_EQ(s.get_string("SelectedFlagName"), "");
    EXPECT_FALSE(s.has_key("TotalGoldValue"));
    EXPECT_EQ(s.snapshot(), empty_snapshot()) << "reads never write";
}

TYPED_TEST(StoreContract, ValuesComeBackExactlyUnderAnyKey) {
    Store& s = *this->store;
    // Keys are outside input: quotes and statement text must be stored as plain text.
    const std::string hostile = "x'); DELETE FROM prefs; --";
    // The explicit length keeps all three bytes. Built from the literal alone, the string would
    // end at the zero byte and hold just "a".
    const std::string with_nul("a\0b", 3);
    s.set_int("min", INT_MIN);
    s.set_int("max", INT_MAX);
    s.set_int("Game Type", -1);
    s.set_float("tenth", 0.1f);
    s.set_float("tiny", 1e-30f);
    s.set_string(hostile, "it's \"quoted\"");
    s.set_string("naïve ✓", with_nul);
    s.set_string("empty", "");
    // Neither 41 nor the earlier INT_MAX may come back, in the read or in the snapshot.
    s.set_int("max", 41);  // an overwrite keeps only the last value
    s.set_int("max", 42);

    EXPECT_EQ(s.get_int("min"), INT_MIN);
    EXPECT_EQ(s.get_int("max"), 42);
    EXPECT_EQ(s.get_int("Game Type", 7), -1);
    // Compared with plain equality, not EXPECT_FLOAT_EQ, so a store that changes even the last bit
    // of a float fails.
    EXPECT_EQ(s.get_float("tenth"), 0.1f);
    EXPECT_EQ(s.get_float("tiny"), 1e-30f);
    EXPECT_EQ(s.get_string(hostile), "it's \"quoted\"");
    EXPECT_EQ(s.get_string("naïve ✓"), with_nul);
    EXPECT_EQ(s.get_string("empty", "default"), "") << "a stored empty string is not absent";
    EXPECT_TRUE(s.has_key("empty"));
    EXPECT_FALSE(s.has_key("x"));

    // The snapshot groups keys by type. An exact match also proves that the hostile key neither
    // deleted entries nor added any.
    nlohmann::json expected = {
        {"ints", {{"min", INT_MIN}, {"max", 42}, {"Game Type", -1}}},
        {"floats", {{"tenth", 0.1f}, {"tiny", 1e-30f}}},
        {"strings", {{hostile, "it's \"quoted\""}, {"naïve ✓", with_nul}, {"empty", ""}}},
    };
    EXPECT_EQ(s.snapshot(), expected);
    EXPECT_TRUE(take_log("error").empty());
}

TYPED_TEST(StoreContract, ReadUnderAnotherTypeGivesTheDefaultAndWarns) {
    Store& s = *this->store;
    s.set_int("TotalGoldValue", 1100);
    // Cleared so that the count below covers just the two mismatched reads.
    log::clear_lines();
    EXPECT_EQ(s.get_string("TotalGoldValue", "none"), "none");
    EXPECT_FLOAT_EQ(s.get_float("TotalGoldValue", 2.5f), 2.5f);
    auto warnings = take_log("warning");
    // One warning for each mismatched read, and each must name the key.
    ASSERT_EQ(warnings.size(), 2u);
    for (auto& w : warnings) EXPECT_NE(w.find("'TotalGoldValue'"), std::string::npos) << w;
    EXPECT_EQ(s.get_int("TotalGoldValue"), 1100) << "the stored value is untouched";

    // Writing under another type replaces the value and its type.
    s.set_string("TotalGoldValue", "lots");
    // The key now holds a string, so the integer read falls back to 5000 and the old 1100 is gone.
    EXPECT_EQ(s.get_int("TotalGoldValue", 5000), 5000);
    // A type with no keys still appears as an empty object, which json does not treat as equal to
    // null or to a missing member.
    EXPECT_EQ(s.snapshot(), (nlohmann::json{{"ints", nlohmann::json::object()},
                                            {"floats", nlohmann::json::object()},
                                            {"strings", {{"TotalGoldValue", "lots"}}}}));
}

TYPED_TEST(StoreContract, ClearAllForgetsEveryKey) {
    Store& s = *this->store;
    s.set_int("complete2", 1);
    s.set_float("Sensitivity", 4.0f);
    s.set_string("PlayerName", "Ace");
    s.clear_all();
    EXPECT_FALSE(s.has_key("complete2"));
    EXPECT_EQ(s.get_string("PlayerName", "none"), "none");
    EXPECT_EQ(s.snapshot(), empty_snapshot());
    s.set_int("complete2", 1);
    EXPECT_EQ(s.get_int("complete2"), 1) << "the store stays usable after a clear";
}

}  // namespace
}  // namespace sp
