#pragma once
// Timed routines: C++20 coroutines owned by a component. They wait game seconds, one frame or the
// end of the frame, and end with their owner's object.
//
//   sp::Routine Blink() { co_await sp::seconds(0.5f); label->set_text(""); }
//   start_routine(Blink());

#if __has_include(<coroutine>)
#include <coroutine>
#else
// Older libc++ (the web toolchain's) has coroutines only in the experimental namespace.
#include <experimental/coroutine>
#endif
#include <cstddef>
#include <exception>
#include <utility>

namespace sp {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

// Coroutine frames come from per-size free lists, so a reload or a death started in a frame
// reuses the memory of an earlier one instead of reaching the heap.
namespace routine_frames {
void* take(std::size_t size);
void give(void* p, std::size_t size) noexcept;
// Fills every free list for frames up to `up_to` bytes to `per_class`, so the first routine of a
// size not yet seen does not reach the heap in a frame. Called at a scene's load.
void reserve(std::size_t per_class, std::size_t up_to);
}  // namespace routine_frames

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
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        // Suspended at first so the scheduler decides when it starts (at once, in start_routine).
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        static void* operator new(std::size_t size) { return routine_frames::take(size); }
        static void operator delete(void* p, std::size_t size) noexcept { routine_frames::give(p, size); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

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
    // Works on a copy of the handle: the owner may move this Routine while the body runs.
    WaitRequest resume() {
        if (done()) return {};
        Handle h = handle_;
        h.promise().wait = {};
        h.resume();
        if (h.promise().error) std::rethrow_exception(std::exchange(h.promise().error, nullptr));
        return h.done() ? WaitRequest{} : h.promise().wait;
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
