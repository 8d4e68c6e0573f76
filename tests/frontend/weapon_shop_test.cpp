/*
 * Works the weapon shop through its buttons and compares what appears on screen with what lands in
 * the store. The shop is entered from the main menu; tapping a card previews that weapon, and only
 * an owned or freshly bought one becomes the weapon carried into a mission. A purchase writes
 * HasWeaponNumberN and UnlockN for its slot, while the carried slot is kept twice, as the number
 * SelectedWeapon and as the text PreviousSelectedWeapon.
 */
#include <gtest/gtest.h>

#include "frontend/GunSelectionFromMainMenu.h"
#include "tests/frontend/menu_world.h"

namespace sp::testing {
namespace {

using game::GunSelectionFromMainMenu;

struct Shop {
    MenuWorld m;
    explicit Shop(const std::function<void(Store&)>& prepare = {}) : m(prepare) {
        // EXPECT and not ASSERT, because a failing ASSERT returns from the function with a value
        // expression that a constructor does not allow.
        EXPECT_TRUE(m.press("LoadoutBtn"));
        m.step();
    }
    GunSelectionFromMainMenu& shop() { return *GunSelectionFromMainMenu::instance; }
    // Taking prices from the shop's own table keeps the balance tests exactly at the limit, or one
    // coin under it, when a price changes.
    int price(int i) { return shop().weaponsInfo.weapons[i].price; }
    // A key that was never written reads as "?", which no slot number can equal.
    std::string prev() { return m.world->store().get_string("PreviousSelectedWeapon", "?"); }
};

TEST(WeaponShop, FreshInstallShowsTheOwnedStarterWeapon) {
    Shop s;
    EXPECT_EQ(s.m.text("_1"), "MP5");
    EXPECT_EQ(s.m.text("_2"), "Mini-Gun");
    EXPECT_EQ(s.m.text("_3"), "75/180");
    EXPECT_TRUE(s.m.shown("MP5_A"));
    EXPECT_FALSE(s.m.shown("AK47_1_A"));
    EXPECT_FALSE(s.m.shown("weaponPrice"));
    EXPECT_FALSE(s.m.shown("buyButton"));
    EXPECT_TRUE(s.m.shown("equipBtn"));
    EXPECT_EQ(s.prev(), "0");
    EXPECT_TRUE(s.m.ui().MP5->shown());
    EXPECT_EQ(s.m.text("Totalgold"), "5000");
    // Slot 0 is left out because the starter weapon is owned from the beginning and has no lock to
    // show.
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(s.m.shown("lockBtn" + std::to_string(i))) << i;
}

// The weapon carried last is shown again on the next visit: its own card, highlight and model,
// the sixth weapon included.
TEST(WeaponShop, TheStoredWeaponComesBackWithItsOwnCardAndModel) {
    struct Case {
        const char* stored;
        int index;
        const char* name;
    };
    const Case cases[] = {{"", 0, "MP5"},      {"0", 0, "MP5"},      {"1", 1, "AK-47"}, {"2", 2, "M16"},
                          {"3", 3, "LMG- KAC"}, {"4", 4, "Dragnove"}, {"5", 5, "PKM"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        // Ownership has to be stored along with the selection: for slot 4 that is HasWeaponNumber4
        // = 1 and SelectedWeapon = 4, so the shop finds an owned weapon to return to.
        Shop s([&](Store& st) {
            st.set_int("HasWeaponNumber" + std::to_string(c.index), 1);
            st.set_int("SelectedWeapon", c.index);
            st.set_string("PreviousSelectedWeapon", c.stored);
        });
        EXPECT_EQ(s.m.text("_1"), c.name);
        // Compares addresses: selectedWeapon points into the shop's table, so a copy with equal
        // fields would fail.
        EXPECT_EQ(s.shop().selectedWeapon, &s.shop().weaponsInfo.weapons[c.index]);
        const char* highlights[] = {"MP5_A", "AK47_1_A", "M16_1_A", "LMG_1_A", "SNIPER_1_A", "LMG_2_A"};
        // Going through all six slots proves that one highlight and one model are shown and the
        // other five are hidden.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(s.m.shown(highlights[i]), i == c.index) << highlights[i];
            EXPECT_EQ(s.shop().Guns[i]->shown(), i == c.index) << "model " << i;
        }
        EXPECT_FALSE(s.m.shown("buyButton")) << "an owned weapon";
        EXPECT_EQ(s.m.stored("SelectedWeapon"), c.index);
    }
}

TEST(WeaponShop, ABalanceEqualToThePriceBuysAndSelects) {
    Shop s;
    // The balance is written after the shop has opened, so the purchase must work from the stored
    // value and not from one read on opening.
    s.m.world->store().set_int("TotalGoldValue", s.price(2));
    ASSERT_TRUE(s.m.press("M16_1"));
    EXPECT_EQ(s.m.text("weaponPriceText"), std::to_string(s.price(2)));
    ASSERT_TRUE(s.m.press("buyButton"));
    // The fallback of -1 tells a balance that was spent down to 0 from a key that is absent.
    EXPECT_EQ(s.m.stored("TotalGoldValue", -1), 0);
    EXPECT_EQ(s.m.stored("HasWeaponNumber2"), 1);
    EXPECT_EQ(s.m.world->store().get_string("Unlock2", ""), "Unlocked2");
    EXPECT_FALSE(s.m.shown("buyButton"));
    EXPECT_TRUE(s.m.shown("equipBtn"));
    EXPECT_FALSE(s.m.shown("lockBtn2"));
    EXPECT_EQ(s.m.stored("SelectedWeapon"), 2) << "the bought weapon goes into the next mission";
    EXPECT_EQ(s.prev(), "2");
    // The coin label is read only after another step, unlike the button and lock checks above,
    // which hold straight after the press.
    s.m.step();
    EXPECT_EQ(s.m.text("Totalgold"), "0");
}

TEST(WeaponShop, NotEnoughCoinsStoresNothingAndSaysSo) {
    Shop s;
    s.m.world->store().set_int("TotalGoldValue", s.price(4) - 1);
    ASSERT_TRUE(s.m.press("SNIPER_1"));
    s.m.clicks();
    ASSERT_TRUE(s.m.press("buyButton"));
    EXPECT_TRUE(s.m.shown("EnoughCashPanel"));
    EXPECT_EQ(s.m.stored("TotalGoldValue"), s.price(4) - 1);
    // has_key() is stricter than reading a value: a refused purchase may not even write a 0 for
    // this slot.
    EXPECT_FALSE(s.m.world->store().has_key("HasWeaponNumber4"));
    EXPECT_FALSE(s.m.world->store().has_key("Unlock4"));
    EXPECT_TRUE(s.m.shown("buyButton"));
    ASSERT_TRUE(s.m.press("EnoughCashCloseBtn"));
    EXPECT_FALSE(s.m.shown("EnoughCashPanel"));
}

TEST(WeaponShop, AnUnownedWeaponIsPreviewedButNeverEquipped) {
    Shop s([](Store& st) {
        st.set_int("HasWeaponNumber1", 1);
        st.set_int("SelectedWeapon", 1);
        st.set_string("PreviousSelectedWeapon", "1");
    });
    EXPECT_EQ(s.m.text("_1"), "AK-47");
    ASSERT_TRUE(s.m.press("LMG_2"));
    EXPECT_EQ(s.m.text("_1"), "PKM") << "the sixth weapon shows its own card";
    EXPECT_TRUE(s.m.shown("LMG_2_A"));
    EXPECT_TRUE(s.m.shown("buyButton"));
    EXPECT_TRUE(s.m.shown("weaponPrice"));
    // The card on screen is now slot 5 while the stored slot stays 1; previewing must not touch
    // either key, or a mission could start with an unowned weapon.
    EXPECT_EQ(s.m.stored("SelectedWeapon"), 1);
    EXPECT_EQ(s.prev(), "1");
    // Launching from here still carries the last owned weapon.
    ASSERT_TRUE(s.m.press("PlayTheGame"));
    EXPECT_EQ(s.m.stored("SelectedWeapon"), 1);
    EXPECT_EQ(s.prev(), "1");
}

TEST(WeaponShop, TappingAnOwnedWeaponSelectsIt) {
    Shop s([](Store& st) { st.set_int("HasWeaponNumber3", 1); });
    ASSERT_TRUE(s.m.press("LMG_1"));
    EXPECT_EQ(s.m.stored("SelectedWeapon"), 3);
    EXPECT_EQ(s.prev(), "3");
    EXPECT_FALSE(s.m.shown("buyButton"));
}

TEST(WeaponShop, LockIconsFollowPurchasesOnTheNextVisit) {
    // What buying weapons 3 and 5 on an earlier visit left in the store.
    Shop s([](Store& st) {
        for (int k : {3, 5}) {
            st.set_int("HasWeaponNumber" + std::to_string(k), 1);
            st.set_string("Unlock" + std::to_string(k), "Unlocked" + std::to_string(k));
        }
    });
    // Expected locks are 1, 2 and 4: slot 0 is the starter, and 3 and 5 were bought earlier.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.m.shown("lockBtn" + std::to_string(i)), i != 0 && i != 3 && i != 5) << i;
    // Buying in this visit hides the lock at once.
    s.m.world->store().set_int("TotalGoldValue", s.price(1));
    ASSERT_TRUE(s.m.press("AK47_1"));
    ASSERT_TRUE(s.m.press("buyButton"));
    EXPECT_FALSE(s.m.shown("lockBtn1"));
}

}  // namespace
}  // namespace sp::testing
