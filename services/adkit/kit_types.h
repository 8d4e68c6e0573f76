#pragma once
// Values shared by the two simulated ad network kits: banner sizes and positions, requests,
// load errors, rewards, fill settings, timing, the screen, and the journal of calls.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sp::game::adkit {

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* to_string(BannerPosition p);
// "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "center"; false if unknown.
bool parse_banner_position(const std::string& text, BannerPosition& out);

// A banner slot in device-independent units. A full-width slot spans the screen.
struct SlotSize {
    int width = 0;
    int height = 0;
    bool full_width = false;
    bool operator==(const SlotSize&) const = default;
};
std::string describe(const SlotSize& s);
// Shortest plain form of a number ("2", "1.5").
std::string format_number(double v);

// The kit's standard sizes.
namespace sizes {
inline constexpr SlotSize kBanner{320, 50};
inline constexpr SlotSize kMediumRectangle{300, 250};
inline constexpr SlotSize kIabBanner{468, 60};
inline constexpr SlotSize kLeaderboard{728, 90};
inline constexpr SlotSize kSmartBanner{0, 50, true};
}  // namespace sizes

// An ad request: key/value extras the network reads (background colour, consent, ...).
struct Request {
    std::map<std::string, std::string> extras;
    std::string describe() const;
};

struct LoadError {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

enum class VideoResult { Failed, Skipped, Finished };
const char* to_string(VideoResult r);

// What the next loads and readiness checks report.
enum class InterstitialFill { Ready, Slow, Fail };
enum class RewardedFill { Ready, None };
enum class VideoFill { Ready, None, Unsupported };
struct Fill {
    InterstitialFill interstitial = InterstitialFill::Ready;
    RewardedFill rewarded = RewardedFill::Ready;
    VideoFill video = VideoFill::Ready;
};
const char* to_string(InterstitialFill f);
const char* to_string(RewardedFill f);
const char* to_string(VideoFill f);
bool parse_fill(const std::string& text, InterstitialFill& out);
bool parse_fill(const std::string& text, RewardedFill& out);
bool parse_fill(const std::string& text, VideoFill& out);

// Seconds of unscaled time, so an ad shown while the game is frozen at time scale 0 still loads,
// counts down and ends.
struct Timing {
    float load_delay = 0.5f;
    float slow_load_delay = 10.0f;
    float interstitial_close_delay = 3.0f;  // until the close button appears
    float rewarded_length = 5.0f;           // a rewarded video that runs this long has finished
};

// The screen as the platform reports it. A safe width of 0 means the platform has none.
struct ScreenMetrics {
    int width_px = 1280;
    int height_px = 720;
    int safe_width_px = 1280;
    float scale = 1.0f;  // pixels per device-independent unit
};

struct KitCall {
    std::string network;  // "primary" or "video"
    std::string call;
    std::string detail;
};

// Every call made into a kit, oldest first. Bounded so a long run cannot grow without limit.
class CallJournal {
public:
    static constexpr std::size_t kLimit = 5000;
    void record(const char* network, std::string call, std::string detail = "");
    const std::deque<KitCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::deque<KitCall> calls_;
};

// An event of a kit object. Subscribing is a call into the kit, so it is journaled.
template <class... A>
class Signal {
public:
    Signal(CallJournal& journal, const char* network, std::string owner, std::string event)
        : journal_(&journal), network_(network), owner_(std::move(owner)), event_(std::move(event)) {}

    void subscribe(std::function<void(const A&...)> fn) {
        journal_->record(network_, owner_ + ".subscribe", event_);
        handlers_.push_back(std::move(fn));
    }
    void raise(const A&... args) const {
        auto handlers = handlers_;  // a handler may subscribe more
        for (auto& h : handlers) h(args...);
    }
    std::size_t subscribers() const { return handlers_.size(); }

private:
    CallJournal* journal_;
    const char* network_;
    std::string owner_;
    std::string event_;
    std::vector<std::function<void(const A&...)>> handlers_;
};

}  // namespace sp::game::adkit
