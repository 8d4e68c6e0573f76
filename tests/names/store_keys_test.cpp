/*
 * Pins down the names and defaults of the stored preference keys and what a first launch reads
 * from them. The plain tests cover both directions: a family builds a key from its prefix and a
 * number, and `find` leads from a stored key back to its table entry. The parameterized fixture
 * then reads the keys through `Prefs` and `keys::read` on two kinds of store, and ends by checking
 * that reading wrote nothing.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/world.h"
#include "engine/store/sqlite_store.h"
#include "frontend/Prefs.h"
#include "names/store_keys.h"
#include "tests/engine/store/store_fixtures.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

static_assert(keys::complete(19).name.view() == "complete19", "families build their keys at compile time too");

TEST(PrefKeys, FamiliesAppendPlainDecimalAndTakeTheirDefaultsFromTheTable) {
    EXPECT_EQ(keys::complete(2).name.str(), "complete2");
    EXPECT_EQ(keys::HasWeaponNumber(0).name.str(), "HasWeaponNumber0");
    // `absent` is the value a read gives when the key is not stored. It can differ within a
    // family: 1 for weapon 0, 0 for weapon 10.
    EXPECT_EQ(keys::HasWeaponNumber(0).absent, 1) << "weapon 0 is owned without any write";
    EXPECT_EQ(keys::HasWeaponNumber(10).name.str(), "HasWeaponNumber10");
    EXPECT_EQ(keys::HasWeaponNumber(10).absent, 0);
    EXPECT_EQ(keys::Unlock(3).name.str(), "Unlock3");
    EXPECT_EQ(keys::GameType.name.str(), "Game Type");
}

TEST(PrefKeys, FindKnowsEveryKeyTheGameUsesAndNothingElse) {
    struct Case {
        const char* key;
        const char* entry;  // null: not a key of the game
    };
    // A numbered key leads to its family's entry, so "complete19" finds "complete", while the bare
    // prefix is no key. Matching is case-sensitive.
    const Case cases[] = {
        {"TotalGoldValue", "TotalGoldValue"},
        {"Game Type", "Game Type"},
        {"complete19", "complete"},
        {"HasWeaponNumber0", "HasWeaponNumber"},
        {"Unlock4", "Unlock"},
        {"complete019", nullptr},  // families never write a leading zero
        {"complete", nullptr},
        {"Unlocked3", nullptr},    // a value of "Unlock3", not a key
        {"totalgoldvalue", nullptr},
    };
    for (const Case& c : cases) {
        const keys::KeyEntry* e = keys::find(c.key);
        // "(none)" stands for a null on both sides, so a missing entry is compared as text and no
        // null pointer is read.
        EXPECT_EQ(e ? e->name : "(none)", c.entry ? c.entry : "(none)") << c.key;
    }
    std::set<std::string_view> names;
    for (const auto& e : keys::table()) EXPECT_TRUE(names.insert(e.name).second) << "listed twice: " << e.name;
}

// A first launch: nothing stored yet, on either kind of store.
struct FreshInstall : ::testing::TestWithParam<bool> {
    testing::TestWorld w;
    testing::TempDir dir;
    void SetUp() override {
        // Runs before the test body, so `Prefs` is created with the chosen store in place. With
        // the parameter false the world keeps the store it came with.
        if (GetParam()) w->set_store(SqliteStore::open(dir / "prefs.db"));
    }
};

TEST_P(FreshInstall, FiveThousandCoinsFirstWeaponOwnedOnlyLevelOnePlayable) {
    auto& prefs = w->create("Prefs").add<game::Prefs>();
    Store& store = w->store();
    EXPECT_EQ(prefs.CurrentCash(), 5000);
    EXPECT_EQ(keys::read(store, keys::TotalGoldValue), 5000);
    EXPECT_TRUE(prefs.HasWeapon(0));
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(prefs.HasWeapon(k)) << "weapon " << k;
    for (int n = 2; n <= 19; ++n) EXPECT_EQ(keys::read(store, keys::complete(n)), 0) << "level " << n;
    EXPECT_EQ(prefs.SelectedWeapon(), 0);
    EXPECT_EQ(keys::read(store, keys::PreviousSelectedWeapon), "");
    EXPECT_TRUE(prefs.IsFirstGame());
    EXPECT_FALSE(prefs.IsRateDone());
    EXPECT_EQ(prefs.RateUsCounter(), 0);
    EXPECT_FLOAT_EQ(prefs.AimSensitivity(), prefs.defaultSensi);
    // The profile display and the profile confirmation read the flag with different defaults.
    EXPECT_EQ(keys::read(store, keys::SelectedFlagName), "");
    EXPECT_EQ(keys::read(store, keys::SelectedFlagName, "null"), "null");
    // Comes last so that it covers each read above, including those that fell back to a default.
    EXPECT_EQ(store.snapshot(), empty_snapshot()) << "none of this is written";
}

// The name generator makes the two runs appear as Memory and Sqlite instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Stores, FreshInstall, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

}  // namespace
}  // namespace sp
