#pragma once
// Timed routines: C++20 coroutines owned by a component. They wait game seconds, one frame or the
// end of the frame, and end with their owner's object.
//
//   sp::Routine Blink() { co_await sp::seconds(0.5f); label->set_text(""); }
//   start_routine(Blink());

#include <coroutine>
#include <exception>
#include <utility>

namespace sp {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Unscaled };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Suspended at first so the scheduler decides when it starts (at once, in start_routine).
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { destroy(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool done() const { return !handle_ || handle_.done(); }
    // Runs until the next wait; returns what it waits for (None once finished).
    WaitRequest resume() {
        if (done()) return {};
        handle_.promise().wait = {};
        handle_.resume();
        if (handle_.promise().error) std::rethrow_exception(std::exchange(handle_.promise().error, nullptr));
        return handle_.done() ? WaitRequest{} : handle_.promise().wait;
    }

private:
    void destroy() { if (handle_) { handle_.destroy(); handle_ = {}; } }
    Handle handle_;
};

// Awaitables. Each records what the routine waits for and suspends it.
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};

inline WaitAwaiter seconds(float s) { return {{WaitKind::Seconds, s}}; }
inline WaitAwaiter unscaled_seconds(float s) { return {{WaitKind::Unscaled, s}}; }
inline WaitAwaiter next_frame() { return {{WaitKind::NextFrame, 0.0f}}; }
inline WaitAwaiter end_of_frame() { return {{WaitKind::EndOfFrame, 0.0f}}; }

}  // namespace sp
