/*
 * Keeps the simulated clock for loads and full-screen panels. start_load queues a load with its
 * due time; each advance moves the clock, settles the loads that have come due and then ages the
 * panels. Results go straight to load_finished and on_end, within advance or end_panel, so putting
 * game callbacks off to a later frame is left to those receivers.
 */
#include "services/adkit/kit_hub.h"

#include <algorithm>

namespace sp::game::adkit {

void KitHub::start_load(const std::shared_ptr<LoadTarget>& target, float delay, bool ok, LoadError error) {
    target->loading_ = true;
    target->loaded_ = false;
    loads_.push_back({target, now_ + delay, ok, std::move(error), load_order_++});
}

std::uint64_t KitHub::open_panel(Panel panel) {
    panel.id = next_panel_++;
    panels_.push_back(std::move(panel));
    return panels_.back().id;
}

std::uint64_t KitHub::open_panel(PanelKind kind, const char* network, std::string source,
                                 std::function<void(PanelEnd)> on_end, std::function<void()> on_tap) {
    Panel p;
    p.kind = kind;
    p.network = network;
    p.source = std::move(source);
    p.length = kind == PanelKind::Rewarded ? timing.rewarded_length : timing.interstitial_close_delay;
    p.on_end = std::move(on_end);
    p.on_tap = std::move(on_tap);
    return open_panel(std::move(p));
}

bool KitHub::end_panel(std::uint64_t id, PanelEnd how) {
    auto it = std::find_if(panels_.begin(), panels_.end(), [&](const Panel& p) { return p.id == id; });
    if (it == panels_.end()) return false;
    // The panel leaves the list before on_end runs, so the callback may open or end panels, and
    // ending the same id again returns false.
    Panel ended = std::move(*it);
    panels_.erase(it);
    if (ended.on_end) ended.on_end(how);
    return true;
}

void KitHub::advance(double now, float dt) {
    now_ = now;
    std::vector<PendingLoad> due;
    for (auto& l : loads_)
        if (l.due <= now_ + 1e-9) due.push_back(l);
    // Due loads leave the queue before their targets hear of it, so load_finished may queue
    // another load without disturbing this pass.
    std::erase_if(loads_, [&](const PendingLoad& l) { return l.due <= now_ + 1e-9; });
    // Loads due at the same moment complete in the order they were started.
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& l : due)
        if (auto t = l.target.lock()) {
            t->loading_ = false;
            t->loaded_ = l.ok;
            t->load_finished(l.ok, l.error);
        }

    // Ids are gathered first because end_panel erases from the list being walked. Interstitials
    // are not ended by time.
    std::vector<std::uint64_t> finished;
    for (auto& p : panels_) {
        p.elapsed += dt;
        if (p.kind == PanelKind::Rewarded && p.elapsed + 1e-6f >= p.length) finished.push_back(p.id);
    }
    for (auto id : finished) end_panel(id, PanelEnd::Finished);
}

}  // namespace sp::game::adkit
