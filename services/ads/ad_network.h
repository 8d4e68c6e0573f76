#pragma once
// The ad networks a sequence can name, and the sizes of the main banner.

#include <string>

namespace sp::game {

enum class AdNetwork : int {
    EMPTY = -1,
    ADMOBINTERSTITIAL = 0,
    ZELKAADS = 1,
    ADMOBREWARDEDVIDEO = 2,
    ZELKAADSREWARDEDVIDEO = 3,
};

enum class BannerSize : int {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    SmartBanner = 4,
    AdaptiveBanner = 5,
};

const char* to_string(AdNetwork n);
const char* to_string(BannerSize s);
// By name, as the data file spells them; false when unknown.
bool parse_ad_network(const std::string& text, AdNetwork& out);
bool parse_banner_size(const std::string& text, BannerSize& out);

}  // namespace sp::game
