/*
 * Turns the kits' enums, slot sizes, numbers and requests into short text, and reads positions and
 * fill settings back from their names through parse_by_name. The same text appears in the details
 * the kits write to CallJournal, whose record method is also here and keeps the log bounded.
 */
#include "services/adkit/kit_types.h"

#include <cstdio>

#include "services/common/named_values.h"

namespace sp::game::adkit {

namespace {
// These tables are the candidates handed to parse_by_name. Nothing derives them from the enums, so
// a new enum value has to be added here as well as to its to_string.
constexpr BannerPosition kPositions[] = {BannerPosition::Top,        BannerPosition::Bottom,     BannerPosition::TopLeft,
                                         BannerPosition::TopRight,   BannerPosition::BottomLeft, BannerPosition::BottomRight,
                                         BannerPosition::Center};
constexpr InterstitialFill kInterstitialFills[] = {InterstitialFill::Ready, InterstitialFill::Slow, InterstitialFill::Fail};
constexpr RewardedFill kRewardedFills[] = {RewardedFill::Ready, RewardedFill::None};
constexpr VideoFill kVideoFills[] = {VideoFill::Ready, VideoFill::None, VideoFill::Unsupported};
}  // namespace

const char* to_string(BannerPosition p) {
    switch (p) {
        case BannerPosition::Top: return "top";
        case BannerPosition::Bottom: return "bottom";
        case BannerPosition::TopLeft: return "top-left";
        case BannerPosition::TopRight: return "top-right";
        case BannerPosition::BottomLeft: return "bottom-left";
        case BannerPosition::BottomRight: return "bottom-right";
        case BannerPosition::Center: return "center";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "top";
}

bool parse_banner_position(const std::string& text, BannerPosition& out) { return parse_by_name(text, kPositions, out); }

std::string describe(const SlotSize& s) {
    // The width is left out because it carries no meaning here: kSmartBanner has width 0 and reads
    // "full-width x 50", while kBanner reads "320x50".
    if (s.full_width) return "full-width x " + std::to_string(s.height);
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

std::string format_number(double v) {
    char buf[32];
    // The g format drops trailing zeros and keeps six significant digits, so 2.0 gives "2" and 1.5
    // gives "1.5", but 1234567 gives "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string Request::describe() const {
    if (extras.empty()) return "no extras";
    std::string out;
    // The map iterates in key order, so equal extras give equal text however they were inserted:
    // b=2 added before a=1 still reads "a=1 b=2".
    for (auto& [k, v] : extras) {
        if (!out.empty()) out += ' ';
        out += k + "=" + v;
    }
    return out;
}

const char* to_string(VideoResult r) {
    switch (r) {
        case VideoResult::Failed: return "failed";
        case VideoResult::Skipped: return "skipped";
        case VideoResult::Finished: return "finished";
    }
    // An out-of-range result reads as failed, so it cannot pass for a finished video.
    return "failed";
}

const char* to_string(InterstitialFill f) {
    switch (f) {
        case InterstitialFill::Ready: return "ready";
        case InterstitialFill::Slow: return "slow";
        case InterstitialFill::Fail: return "fail";
    }
    return "ready";
}
const char* to_string(RewardedFill f) { return f == RewardedFill::Ready ? "ready" : "none"; }
const char* to_string(VideoFill f) {
    switch (f) {
        case VideoFill::Ready: return "ready";
        case VideoFill::None: return "none";
        case VideoFill::Unsupported: return "unsupported";
    }
    return "ready";
}

bool parse_fill(const std::string& text, InterstitialFill& out) { return parse_by_name(text, kInterstitialFills, out); }
bool parse_fill(const std::string& text, RewardedFill& out) { return parse_by_name(text, kRewardedFills, out); }
bool parse_fill(const std::string& text, VideoFill& out) { return parse_by_name(text, kVideoFills, out); }

void CallJournal::record(const char* network, std::string call, std::string detail) {
    // Dropping the oldest entry before appending holds the size at kLimit: with 5000 calls stored,
    // the next one pushes out the first.
    if (calls_.size() >= kLimit) calls_.pop_front();
    calls_.push_back({network, std::move(call), std::move(detail)});
}

}  // namespace sp::game::adkit
