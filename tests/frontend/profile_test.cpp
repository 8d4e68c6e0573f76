/*
 * Drives the start-up scene's profile widgets headless by button name and checks what lands in the
 * store, what is shown, and what later screens display. ProfileWorld accepts the consent question
 * first, so its tests begin on the open profile panel with nothing chosen. Tests about an earlier
 * run seed the store through StartupWorld's callback instead, which runs before the scene loads.
 * Confirming settles picture, flag and name together, while a flag is also stored at the moment it
 * is pressed.
 */
#include <gtest/gtest.h>

#include <regex>

#include "frontend/LoginGame.h"
#include "frontend/PlayerProfileScript.h"
#include "tests/frontend/startup_world.h"

namespace sp::testing {
namespace {

// The first run's profile panel, right after the consent answer.
struct ProfileWorld : StartupWorld {
    // StartupWorld's constructor has already loaded scene 0 and run two frames, so the button can
    // be pressed by now; one more frame follows the press before a test looks at the panel.
    ProfileWorld() {
        press("AcceptBtn");
        frames(1);
    }
    game::PlayerProfileScript& profile() { return *get("ProfilePanel").get<game::PlayerProfileScript>(); }
    // Gives the index of the shown picture, or -1 when none is; a second shown picture fails the
    // test instead of being silently passed over.
    int shown_picture() {
        int found = -1;
        for (int i = 0; i < 12; ++i)
            if (shown("imgs_profile" + std::to_string(i))) {
                EXPECT_EQ(found, -1) << "one picture at a time";
                found = i;
            }
        return found;
    }
};

TEST(Profile, ABareConfirmStoresPictureZeroTheFirstFlagAndAGeneratedName) {
    ProfileWorld s;
    ASSERT_TRUE(s.shown("ProfilePanel"));
    ASSERT_TRUE(s.press("ConfirmBtn"));
    EXPECT_EQ(s.stored_text("SelectedPicName"), "Picture0");
    EXPECT_EQ(s.stored_text("SelectedFlagName"), "Flag0");
    EXPECT_TRUE(std::regex_match(s.stored_text("PlayerName"), std::regex("player00[0-9]{3}"))) << s.stored_text("PlayerName");
    EXPECT_EQ(s.stored("ProfileConfirm"), 1);
    EXPECT_FALSE(s.shown("ProfilePanel"));
    EXPECT_TRUE(s.shown("LoadingPanel")) << "the confirm button also moves on";
}

TEST(Profile, GeneratedNamesCoverTheirWholeRangeInFourDigits) {
    // A bare component without the start-up scene: no name is typed, so each confirm stores a
    // generated one.
    sp::testing::TestWorld w;
    w->begin_build();
    auto& p = w->create("Profile").add<game::PlayerProfileScript>();
    w->end_build();
    std::set<std::string> seen;
    for (int i = 0; i < 3000; ++i) {
        p.confirmProfile();
        std::string n = w->store().get_string("PlayerName", "");
        ASSERT_TRUE(std::regex_match(n, std::regex("player0[0-9]{4}"))) << n;
        // "player0" is seven characters, so substr(7) leaves the last four digits: "player00042"
        // gives "0042", read as 42.
        ASSERT_LE(std::stoi(n.substr(7)), 999) << n;
        seen.insert(n);
    }
    EXPECT_TRUE(seen.count("player00000") || seen.count("player00999")) << "the ends are reachable";
    // If the draws are spread evenly, 3000 of them over 1000 names should reach about 950, so 900
    // leaves room for chance.
    EXPECT_GT(seen.size(), 900u);
}

TEST(Profile, PicturesStepWithoutWrappingAround) {
    ProfileWorld s;
    ASSERT_TRUE(s.press("LeftBtn"));
    EXPECT_EQ(s.shown_picture(), 0) << "left at the first picture does nothing";
    // Eleven steps lead from picture 0 to picture 11, the last of twelve.
    for (int i = 0; i < 11; ++i) s.press("RightBtn");
    EXPECT_EQ(s.shown_picture(), 11);
    s.press("RightBtn");
    s.press("RightBtn");
    EXPECT_EQ(s.shown_picture(), 11) << "the row stops at its last picture";
    // One step back must land on 10 at once, which shows that the two extra presses were not
    // counted.
    s.press("LeftBtn");
    EXPECT_EQ(s.shown_picture(), 10);
    s.press("ConfirmBtn");
    EXPECT_EQ(s.stored_text("SelectedPicName"), "Picture10");
}

TEST(Profile, AFlagChosenBeforeConfirmationSurvivesIt) {
    ProfileWorld s;
    ASSERT_TRUE(s.press("FlagBtn7"));
    EXPECT_EQ(s.stored_text("SelectedFlagName"), "Flag7") << "stored at once";
    EXPECT_TRUE(s.shown("FlagMark7"));
    s.press("FlagBtn4");
    EXPECT_TRUE(s.shown("FlagMark4"));
    EXPECT_FALSE(s.shown("FlagMark7")) << "one flag is marked";
    s.get("nameField").get<InputField>()->set_text("Rook");
    s.press("ConfirmBtn");
    EXPECT_EQ(s.stored_text("SelectedFlagName"), "Flag4");
    EXPECT_EQ(s.stored_text("PlayerName"), "Rook");
}

TEST(Profile, TheStoredProfileShowsOnTheLoadingScreenAndTheMenuTopBar) {
    StartupWorld s([](Store& st) {
        st.set_int("GDPRPenal", 1);
        st.set_int("ProfileConfirm", 1);
        st.set_string("SelectedPicName", "Picture5");
        st.set_string("SelectedFlagName", "Flag9");
        st.set_string("PlayerName", "Rook");
    });
    // Looks each object up by name on every call, so the same checks read the new scene's objects
    // after load_scene(1).
    auto badge = [&] {
        EXPECT_TRUE(s.shown("playerPics5"));
        EXPECT_EQ(s.get("playerFlag").get<Image>()->sprite, "Flag9");
        EXPECT_EQ(s.get("PlayerProfile").get<game::PlayerProfileScript>()->playerName->text, "Rook");
    };
    badge();
    s->load_scene(1);
    s.frames(2);
    badge();
}

TEST(Profile, AStoredNameThatMatchesNoSpriteLeavesTheDisplayAsAuthored) {
    StartupWorld s([](Store& st) {
        st.set_int("GDPRPenal", 1);
        st.set_int("ProfileConfirm", 1);
        st.set_string("SelectedPicName", "Portrait99");
        st.set_string("SelectedFlagName", "Atlantis");
    });
    EXPECT_TRUE(s.shown("playerPics0"));
    for (int i = 1; i < 12; ++i) EXPECT_FALSE(s.shown("playerPics" + std::to_string(i)));
    EXPECT_EQ(s.get("playerFlag").get<Image>()->sprite, "Flag0");
}

TEST(Profile, NameEntryStoresATypedNameAndIgnoresAnEmptyField) {
    ProfileWorld s;
    // stored() falls back to -1 for an absent key, so 0 proves that the key was written.
    EXPECT_EQ(s.stored("FirstPlay"), 0) << "written when absent";
    ASSERT_TRUE(s.press("LoginBtn"));
    EXPECT_TRUE(s.shown("LoginGame")) << "an empty field stays open";
    EXPECT_EQ(s.stored_text("PlayerName"), "<absent>");
    EXPECT_EQ(s.stored("FirstPlay"), 0);

    s.get("nameField").get<InputField>()->set_text("Vega");
    ASSERT_TRUE(s.press("LoginBtn"));
    EXPECT_FALSE(s.shown("LoginGame"));
    EXPECT_EQ(s.stored_text("PlayerName"), "Vega");
    EXPECT_EQ(s.stored("FirstPlay"), 1);
    EXPECT_EQ(s.get("LoginGame").get<game::LoginGame>()->PlayerName->text, "Vega");
}

TEST(Profile, NameEntryKeepsAnEarlierFirstPlay) {
    // Start-up writes 0 only when the key is absent, so this 1 must survive the load.
    StartupWorld s([](Store& st) {
        st.set_int("GDPRPenal", 1);
        st.set_int("FirstPlay", 1);
    });
    s.frames(1);
    EXPECT_EQ(s.stored("FirstPlay"), 1);
}

}  // namespace
}  // namespace sp::testing
