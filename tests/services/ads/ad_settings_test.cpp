/*
 * Pins down how the ad settings file is read: which values the shipped file must provide, which
 * defaults fill the gaps, and how errors are reported. The fixture writes JSON text to a temporary
 * file and reads it back through the real reader. Reading is strict, so an unknown key, a wrong
 * type or an unknown name ends in an AdSettingsError whose message leads to the place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/ads/ad_settings.h"

namespace sp::game {
namespace {

struct AdSettingsFile : ::testing::Test {
    // The test's own name is part of the path, so tests running side by side do not share a file.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("ads_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    void TearDown() override { std::filesystem::remove(path); }
    AdManagerSettings read(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read.
        std::ofstream(path) << text;
        return read_ad_settings(path.string());
    }
};

TEST(AdSettings, TheShippedFileGivesTheSequencesEveryCallerNeeds) {
    AdManagerSettings s = read_ad_settings(std::string(SP_SOURCE_DIR) + "/content/ads.json");
    ASSERT_GE(s.adSequences.size(), 3u);
    // Callers ask for sequence 2 when a reward is at stake, so each entry must be a rewarded
    // video.
    for (auto n : s.adSequences[2].adSequence)
        EXPECT_TRUE(n == AdNetwork::ADMOBREWARDEDVIDEO || n == AdNetwork::ZELKAADSREWARDEDVIDEO) << to_string(n);
    EXPECT_FALSE(s.adSequences[2].skipFirst) << "the first reward request must show a video";
    EXPECT_FALSE(s.aSAdmobRewardedID.empty());
    EXPECT_FALSE(s.PrivacyPLink.empty());
}

TEST_F(AdSettingsFile, FieldsAreReadAndAbsentOnesKeepTheirDefaults) {
    AdManagerSettings s = read(R"({
        "adSequences": [{"adSequence": ["ADMOBINTERSTITIAL", "EMPTY"], "failOver": "ZELKAADS"}],
        "admobBannerSize": "SmartBanner", "admobBannerPosition02": "bottom-right",
        "aSAdmobInterstitialID": "inter", "PromotionLink": ["https://a", "https://b"]})");
    ASSERT_EQ(s.adSequences.size(), 1u);
    EXPECT_EQ(s.adSequences[0].adSequence, (std::vector<AdNetwork>{AdNetwork::ADMOBINTERSTITIAL, AdNetwork::EMPTY}));
    EXPECT_EQ(s.adSequences[0].failOver, AdNetwork::ZELKAADS);
    // Absent in the text, so true is the reader's default; the sequence() helper of the ad fixture
    // defaults to false instead.
    EXPECT_TRUE(s.adSequences[0].skipFirst);
    EXPECT_EQ(s.admobBannerSize, BannerSize::SmartBanner);
    EXPECT_EQ(s.admobBannerPosition02, adkit::BannerPosition::BottomRight);
    EXPECT_EQ(s.admobBannerRectanglePosition, adkit::BannerPosition::BottomLeft);
    EXPECT_EQ(s.aSAdmobInterstitialID, "inter");
    EXPECT_EQ(s.aSZelkaAdsID, "");
    EXPECT_EQ(s.PromotionLink.size(), 2u);
}

TEST_F(AdSettingsFile, AnInvalidFileNamesTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Fields are given as paths with indexes from 0: the bad name in the second sequence's first
    // slot is adSequences[1].adSequence[0]. An empty list is rejected like a missing one, and keys
    // are case-sensitive, so skipfirst and aSAdmobBannerId are unknown.
    const Case cases[] = {
        {R"({"adSequences": [{"adSequence": ["ADMOBINTERSTITIAL"]}, {"adSequence": ["NOPE"]}]})", "adSequences[1].adSequence[0]"},
        {R"({"adSequences": [{"adSequence": []}]})", "adSequences[0].adSequence"},
        {R"({"adSequences": [{"failOver": "EMPTY"}]})", "adSequences[0].adSequence"},
        {R"({"adSequences": [{"adSequence": ["EMPTY"], "skipfirst": true}]})", "adSequences[0].skipfirst"},
        {R"({"admobBanner": "yes"})", "admobBanner"},
        {R"({"admobBannerSize": "Huge"})", "admobBannerSize"},
        {R"({"admobBannerPosition": "left"})", "admobBannerPosition"},
        {R"({"aSAdmobBannerID": 7})", "aSAdmobBannerID"},
        {R"({"PromotionLink": ["https://a", 2]})", "PromotionLink[1]"},
        {R"({"aSAdmobBannerId": "x"})", "aSAdmobBannerId"},
    };
    for (const Case& c : cases) {
        try {
            read(c.text);
            // Reached only if the reader did not throw; the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const AdSettingsError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(path.string()), std::string::npos) << msg;
            // The quotes make the match exact: "admobBanner" would otherwise also be found inside
            // admobBannerSize.
            EXPECT_NE(msg.find(std::string("\"") + c.field + "\""), std::string::npos) << msg;
        }
    }
}

TEST_F(AdSettingsFile, UnreadableOrMalformedFilesAreNamed) {
    // The first text breaks off in the middle of a value; the second is valid JSON but an array
    // where an object is needed.
    for (const char* text : {"{\"isDebugLog\": tru", "[1, 2]"}) {
        try {
            read(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const AdSettingsError& e) {
            // A result of 0 means the message begins with the path and a colon.
            EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(read_ad_settings("/nonexistent/ads.json"), AdSettingsError);
}

}  // namespace
}  // namespace sp::game
