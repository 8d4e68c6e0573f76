#pragma once
// The ad manager's settings: identifiers, sequences, banner sizes and positions, links. They come
// from a data file; an empty identifier means no ads of that kind.

#include <stdexcept>
#include <string>
#include <vector>

#include "services/adkit/kit_types.h"
#include "services/ads/ad_sequence.h"

namespace sp::game {

struct AdManagerSettings {
    bool isDebugLog = false;
    std::vector<AdSequence> adSequences;

    bool admobBanner = false;
    BannerSize admobBannerSize = BannerSize::Banner;
    adkit::BannerPosition admobBannerPosition = adkit::BannerPosition::Top;
    adkit::BannerPosition admobBannerPosition02 = adkit::BannerPosition::Top;
    adkit::BannerPosition admobBannerRectanglePosition = adkit::BannerPosition::BottomLeft;

    std::string aSAdmobBannerID;
    std::string aSAdmobBannerID02;
    std::string aSAdmobRectangleBannerID;
    std::string aSAdmobInterstitialID;
    std::string aSAdmobRewardedID;
    std::string aSZelkaAdsID;

    std::string RateLinkAndroid;
    std::string MoreLinkAndroid;
    std::string RateLinkAmazon;
    std::string MoreLinkAmazon;
    std::string Ad1LinkAndroid;
    std::string Ad2LinkAndroid;
    std::string PrivacyPLink;
    bool isAmazon = false;
    std::vector<std::string> PromotionLink;
};

// A settings file that cannot be used; the message names the file and the field.
struct AdSettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads and checks a settings file. Absent fields keep their defaults; unknown ones are errors,
// so a misspelt field cannot silently switch an ad off.
AdManagerSettings read_ad_settings(const std::string& path);

// Start-up: reads the file and keeps it as the settings every new ad manager starts from.
void load_ad_settings(const std::string& path);
// The kept settings (the defaults, with no ads at all, until a file was loaded).
const AdManagerSettings& ad_settings();

}  // namespace sp::game
