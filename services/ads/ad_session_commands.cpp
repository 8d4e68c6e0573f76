/*
 * Lets scripted sessions steer the ad kits and read back what happened. Commands set which ads are
 * available, close an interstitial, end a rewarded video or request a sequence; invalid input or a
 * missing ad raises a ScriptError. Snapshots combine the kits' calls and screen with the manager's
 * request records, and two sections publish separate parts of that result.
 */
#include "services/ads/ad_session_commands.h"

#include <cmath>

#include "engine/session/registry.h"
#include "engine/ui/layout.h"
#include "services/adkit/ad_kits.h"
#include "services/ads/ad_manager.h"

namespace sp::game {

namespace {

using nlohmann::json;
using session::CommandContext;
using session::ScriptError;

template <class Fill>
void read_fill(const CommandContext& c, const char* field, const char* choices, Fill& out) {
    // An absent field keeps the value already in out, so a script can change one network's fill
    // without repeating the others.
    if (!c.command.contains(field)) return;
    std::string value = session::require_string(c, field);
    if (!adkit::parse_fill(value, out))
        throw ScriptError(std::string("\"") + field + "\" must be " + choices + ", not \"" + value + "\"");
}

void set_fill(CommandContext& c) {
    // Works on a copy and writes it back only after all three fields have parsed. A valid
    // "interstitial" followed by an invalid "video" therefore throws with the kits unchanged.
    adkit::Fill fill = adkit::ad_kits(c.world).fill();
    read_fill(c, "interstitial", "ready, slow or fail", fill.interstitial);
    read_fill(c, "rewarded", "ready or none", fill.rewarded);
    read_fill(c, "video", "ready, none or unsupported", fill.video);
    adkit::ad_kits(c.world).fill() = fill;
}

void close_interstitial(CommandContext& c) {
    if (!adkit::ad_kits(c.world).close_interstitial()) throw ScriptError("no interstitial is on screen");
}

void end_rewarded(CommandContext& c) {
    // The word is checked before the kit is touched, so a misspelled result leaves the video on
    // screen.
    std::string value = session::require_string(c, "result");
    adkit::VideoResult result;
    if (value == "finished") result = adkit::VideoResult::Finished;
    else if (value == "skipped") result = adkit::VideoResult::Skipped;
    else if (value == "failed") result = adkit::VideoResult::Failed;
    else throw ScriptError("\"result\" must be finished, skipped or failed, not \"" + value + "\"");
    if (!adkit::ad_kits(c.world).end_rewarded(result)) throw ScriptError("no rewarded video is on screen");
}

void request_sequence(CommandContext& c) {
    int sequence = session::require_int(c, "sequence");
    // Instance also initializes the manager, so the command works before anything else has asked
    // for it. An out-of-range number is no script error: ShowSequence records it as ignored.
    AdManager* manager = AdManager::Instance(c.world);
    if (!manager) throw ScriptError("there is no ad manager in the scene");
    manager->ShowSequence(sequence);
}

// The kits place banners in the interface's reference pixels; snapshots speak window pixels.
json window_rect(const adkit::PixelRect& p) {
    Rect r = to_window_pixels(Rect{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.w),
                                   static_cast<float>(p.h)});
    // Each value is rounded on its own to the nearest whole pixel, halves away from zero, so 10.5
    // becomes 11.
    return {std::lround(r.x), std::lround(r.y), std::lround(r.w), std::lround(r.h)};
}

const char* kind_name(adkit::PanelKind k) { return k == adkit::PanelKind::Rewarded ? "rewarded" : "interstitial"; }

}  // namespace

json ads_snapshot(World& world) {
    json calls = json::array(), requests = json::array(), panels = json::array(), banners = json::array();
    // These defaults are what the snapshot reports while the world has no kit system.
    adkit::Fill fill;
    // Reading the snapshot never installs the kits.
    if (auto* system = world.system<adkit::AdKitSystem>()) {
        auto& kits = system->kits;
        fill = kits.fill();
        for (auto& c : kits.journal().calls()) calls.push_back({{"network", c.network}, {"call", c.call}, {"detail", c.detail}});
        adkit::AdScreen screen = kits.screen();
        for (auto& p : screen.panels)
            panels.push_back({{"title", adkit::AdScreen::kPanelTitle}, {"network", p.network}, {"kind", kind_name(p.kind)},
                              {"source", p.source}, {"countdown", p.countdown}, {"close_available", p.close_available}});
        for (auto& b : screen.banners)
            banners.push_back({{"unit", b.unit}, {"position", adkit::to_string(b.position)}, {"size", adkit::describe(b.size)},
                               {"rect", window_rect(b.rect)}});
    }
    // Reads the static directly rather than through Instance(), so taking a snapshot neither
    // searches the scene nor initializes a manager.
    if (AdManager* m = AdManager::_instance.get())
        for (auto& r : m->requests()) {
            json entry{{"sequence", r.sequence}, {"network", r.network}, {"result", r.result}};
            // Present only when a failover was tried, which separates "not tried" from "tried but
            // not shown".
            if (!r.failOver.empty()) entry["failOver"] = {{"network", r.failOver}, {"shown", r.failOverShown}};
            requests.push_back(entry);
        }
    return {{"calls", calls},
            {"requests", requests},
            {"panels", panels},
            {"banners", banners},
            {"fill",
             {{"interstitial", adkit::to_string(fill.interstitial)},
              {"rewarded", adkit::to_string(fill.rewarded)},
              {"video", adkit::to_string(fill.video)}}}};
}

void install_ad_session_commands() {
    auto& r = session::Registry::instance();
    // The braces name the fields a command takes, and they must match those its handler reads.
    r.add_command("ads", {{"interstitial", "rewarded", "video"}, set_fill});
    r.add_command("ad_close", {{}, close_interstitial});
    r.add_command("ad_result", {{"result"}, end_rewarded});
    r.add_command("ad_request", {{"sequence"}, request_sequence});
    // "ads" is the list of every call into a kit; "ad_screen" what a player would see and what
    // each sequence request did.
    r.add_section("ads", [](World& w) { return ads_snapshot(w)["calls"]; });
    r.add_section("ad_screen", [](World& w) {
        // Builds the whole snapshot and drops the calls, which the "ads" section already
        // publishes.
        json s = ads_snapshot(w);
        s.erase("calls");
        return s;
    });
}

}  // namespace sp::game
