#pragma once
// Hands outside-service callbacks to game code on the main thread in the next frame, never inside
// the stack of the call that caused them.

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/world.h"

namespace sp::game {

// Engine-free: callbacks run in the order posted, each at the first run_pending() whose bound is
// above its stamp; those posted while running wait for a later run.
class CallbackQueue {
public:
    static constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();
    void post(std::function<void()> fn, std::uint64_t stamp = 0) { pending_.push_back({stamp, std::move(fn)}); }
    void run_pending(std::uint64_t stamps_below = kAll);
    std::size_t size() const { return pending_.size(); }

private:
    struct Entry {
        std::uint64_t stamp;
        std::function<void()> fn;
    };
    std::vector<Entry> pending_;
};

// Stamps callbacks with the frame they were posted in and runs them early in a later frame.
class NextFrameSystem : public WorldSystem {
public:
    void before_frame(World& world) override { queue.run_pending(world.time().frame); }
    CallbackQueue queue;
};

// The world's queue, installed on first use.
NextFrameSystem& next_frame_system(World& world);
void post_next_frame(World& world, std::function<void()> fn);

}  // namespace sp::game
