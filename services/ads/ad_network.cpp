/*
 * Converts networks and banner sizes to their names and back. The names appear in request records
 * and are the spelling accepted when parsing, so changing one affects both.
 */
#include "services/ads/ad_network.h"

#include "services/common/named_values.h"

namespace sp::game {

namespace {
// The parsers are given these lists, so a new enumerator has to be added here as well as to the
// switch below before it can be read by name.
constexpr AdNetwork kNetworks[] = {AdNetwork::EMPTY, AdNetwork::ADMOBINTERSTITIAL, AdNetwork::ZELKAADS,
                                   AdNetwork::ADMOBREWARDEDVIDEO, AdNetwork::ZELKAADSREWARDEDVIDEO};
constexpr BannerSize kSizes[] = {BannerSize::Banner,      BannerSize::MediumRectangle, BannerSize::IABBanner,
                                 BannerSize::Leaderboard, BannerSize::SmartBanner,     BannerSize::AdaptiveBanner};
}  // namespace

const char* to_string(AdNetwork n) {
    switch (n) {
        case AdNetwork::EMPTY: return "EMPTY";
        case AdNetwork::ADMOBINTERSTITIAL: return "ADMOBINTERSTITIAL";
        case AdNetwork::ZELKAADS: return "ZELKAADS";
        case AdNetwork::ADMOBREWARDEDVIDEO: return "ADMOBREWARDEDVIDEO";
        case AdNetwork::ZELKAADSREWARDEDVIDEO: return "ZELKAADSREWARDEDVIDEO";
    }
    // Reached only by a number outside the enum, such as a cast integer; it reads as EMPTY.
    return "EMPTY";
}

const char* to_string(BannerSize s) {
    switch (s) {
        case BannerSize::Banner: return "Banner";
        case BannerSize::MediumRectangle: return "MediumRectangle";
        case BannerSize::IABBanner: return "IABBanner";
        case BannerSize::Leaderboard: return "Leaderboard";
        case BannerSize::SmartBanner: return "SmartBanner";
        case BannerSize::AdaptiveBanner: return "AdaptiveBanner";
    }
    // Falls back to the plain banner, matching the default in standard_size.
    return "Banner";
}

bool parse_ad_network(const std::string& text, AdNetwork& out) { return parse_by_name(text, kNetworks, out); }

bool parse_banner_size(const std::string& text, BannerSize& out) { return parse_by_name(text, kSizes, out); }

}  // namespace sp::game
