/*
 * Simulates a video network in which a single readiness state serves every placement: the kit must
 * be initialized and the video fill must be Ready. Both show methods check that state and open a
 * hub panel; the one with a callback posts its outcome through the hub, so game code is not called
 * from inside show.
 */
#include "services/adkit/video_kit.h"

namespace sp::game::adkit {

namespace {
std::string yes_no(bool b) { return b ? "-> true" : "-> false"; }
std::string placement_or_default(const std::string& p) { return p.empty() ? VideoKit::kDefaultPlacement : p; }
}  // namespace

bool VideoKit::is_supported() {
    bool supported = hub_.fill.video != VideoFill::Unsupported;
    hub_.journal.record(kVideo, "is_supported", yes_no(supported));
    return supported;
}

bool VideoKit::is_initialized() {
    hub_.journal.record(kVideo, "is_initialized", yes_no(initialized_));
    return initialized_;
}

void VideoKit::initialize(const std::string& app_id) {
    hub_.journal.record(kVideo, "initialize", "app=" + app_id);
    // The call is journaled either way, but with an unsupported fill the kit stays as it was, so a
    // first attempt leaves it uninitialized.
    if (hub_.fill.video == VideoFill::Unsupported) return;
    app_id_ = app_id;
    initialized_ = true;
}

// Does not journal, so show can check readiness without adding an is_ready entry that the game
// never asked for.
bool VideoKit::ready() const {
    return initialized_ && hub_.fill.video == VideoFill::Ready;
}

bool VideoKit::is_ready(const std::string& placement) {
    bool r = ready();
    hub_.journal.record(kVideo, "is_ready", "placement=" + placement_or_default(placement) + " " + yes_no(r));
    return r;
}

void VideoKit::show() {
    bool r = ready();
    hub_.journal.record(kVideo, "show", std::string("placement=") + kDefaultPlacement + (r ? "" : " -> ignored, not ready"));
    if (!r) return;
    // Opened without callbacks, so nothing reports its end. As an interstitial it stays up until
    // end_panel is called.
    hub_.open_panel(PanelKind::Interstitial, kVideo, kDefaultPlacement);
}

void VideoKit::show(const std::string& placement, ResultCallback on_result) {
    std::string name = placement_or_default(placement);
    bool r = ready();
    hub_.journal.record(kVideo, "show", "placement=" + name + " with result callback" + (r ? "" : " -> failed, not ready"));
    if (!r) {
        // Failure is posted too, so the caller sees the same deferred delivery as for a shown
        // video. An empty callback is allowed.
        hub_.post([on_result] { if (on_result) on_result(VideoResult::Failed); });
        return;
    }
    // Naming the default placement here still opens a rewarded panel, which ends by itself after
    // the rewarded length.
    hub_.open_panel(PanelKind::Rewarded, kVideo, name, [this, on_result](PanelEnd how) {
        // Closed and Skipped both come out as Skipped; only a video that ran its length counts as
        // Finished.
        VideoResult result = how == PanelEnd::Finished ? VideoResult::Finished
                             : how == PanelEnd::Failed ? VideoResult::Failed
                                                       : VideoResult::Skipped;
        hub_.post([on_result, result] { if (on_result) on_result(result); });
    });
}

void VideoKit::set_metadata(const std::string& category, const std::string& key, const std::string& value) {
    hub_.journal.record(kVideo, "metadata", category + "." + key + "=" + value);
    // The last value wins: setting the same category and key twice keeps one entry here, though
    // both calls are journaled.
    metadata_[category + "." + key] = value;
}

}  // namespace sp::game::adkit
