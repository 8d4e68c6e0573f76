#pragma once
// The state both simulated kits share: the journal, fill and timing settings, the screen, the
// clock, loads in flight and the full-screen panels. Engine-free: the host advances the clock and
// supplies the poster that delivers callbacks in a later frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/adkit/kit_types.h"

namespace sp::game::adkit {

// A kit object that loads asynchronously.
class LoadTarget {
public:
    virtual ~LoadTarget() = default;
    bool loading() const { return loading_; }
    bool loaded() const { return loaded_; }

protected:
    friend class KitHub;
    virtual void load_finished(bool ok, const LoadError& error) = 0;
    bool loading_ = false;
    bool loaded_ = false;
};

enum class PanelKind { Interstitial, Rewarded };
enum class PanelEnd { Closed, Finished, Skipped, Failed };

struct Panel {
    std::uint64_t id = 0;
    PanelKind kind = PanelKind::Interstitial;
    const char* network = "primary";
    std::string source;   // ad unit or placement
    float elapsed = 0.0f;
    float length = 0.0f;  // interstitial: until the close button; rewarded: the whole video
    std::function<void(PanelEnd)> on_end;
    std::function<void()> on_tap;
};

class KitHub {
public:
    using Poster = std::function<void(std::function<void()>)>;
    explicit KitHub(Poster post) : post_(std::move(post)) {}

    CallJournal journal;
    Fill fill;
    Timing timing;
    ScreenMetrics screen;

    double now() const { return now_; }
    // Callbacks to game code never run inside the caller's stack.
    void post(std::function<void()> fn) { post_(std::move(fn)); }

    void start_load(const std::shared_ptr<LoadTarget>& target, float delay, bool ok, LoadError error = {});
    std::uint64_t open_panel(Panel panel);
    // A panel of this kind with the timing's length for it.
    std::uint64_t open_panel(PanelKind kind, const char* network, std::string source,
                             std::function<void(PanelEnd)> on_end = {}, std::function<void()> on_tap = {});
    // Ends a panel; false when it is no longer on screen.
    bool end_panel(std::uint64_t id, PanelEnd how);
    const std::vector<Panel>& panels() const { return panels_; }

    // Completes due loads, then runs the panels' clocks (seconds of unscaled time).
    void advance(double now, float dt);

private:
    struct PendingLoad {
        std::weak_ptr<LoadTarget> target;
        double due = 0.0;
        bool ok = true;
        LoadError error;
        std::uint64_t order = 0;
    };
    Poster post_;
    double now_ = 0.0;
    std::vector<PendingLoad> loads_;
    std::uint64_t load_order_ = 0;
    std::vector<Panel> panels_;
    std::uint64_t next_panel_ = 1;
};

}  // namespace sp::game::adkit
