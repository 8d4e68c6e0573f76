/*
 * Queues callbacks with the frame number of their posting and runs them once the frame counter has
 * passed it. A callback stamped 7 stays queued while the bound is 7 and runs when it is 8.
 */
#include "services/common/next_frame.h"

#include <exception>

#include "engine/core/log.h"

namespace sp::game {

// The queue is split and stored back before anything runs, so a callback that posts another one
// appends to pending_ without disturbing the loop over due.
void CallbackQueue::run_pending(std::uint64_t stamps_below) {
    std::vector<Entry> due;
    std::vector<Entry> later;
    for (auto& e : pending_) (e.stamp < stamps_below ? due : later).push_back(std::move(e));
    pending_ = std::move(later);
    for (auto& e : due) {
        // One faulty handler must not swallow the callbacks queued behind it.
        try {
            e.fn();
        } catch (const std::exception& ex) {
            log::error("service callback failed: {}", ex.what());
        }
    }
}

NextFrameSystem& next_frame_system(World& world) {
    if (auto* s = world.system<NextFrameSystem>()) return *s;
    return world.add_system(std::make_unique<NextFrameSystem>());
}

void post_next_frame(World& world, std::function<void()> fn) {
    next_frame_system(world).queue.post(std::move(fn), world.time().frame);
}

}  // namespace sp::game
