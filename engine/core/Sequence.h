#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence runs at once until its first
// wait, then resumes after the frame ticks of later frames. Waits count scaled time, and nothing
// resumes while the time scale is 0. A sequence ends with its owner and is never resumed after the
// owner is destroyed.
//
//   engine::Sequence blink() {
//       co_await engine::WaitSeconds{0.5f};
//       co_await engine::WaitFrame{};
//   }
//   startSequence(blink());
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

class Sequence {
public:
    struct promise_type {
        float waitSeconds = 0.0f;  ///< scaled seconds left before the next resumption
        int waitFrames = 0;        ///< frames left before the next resumption
        std::function<bool()> waitUntil;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    /// Gives up ownership of the coroutine (the scheduler takes it).
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Waits this many scaled seconds (0 or less: until the next frame).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().waitFrames = 1; }
    void await_resume() const noexcept {}
};

/// Waits until the condition holds, tested once a frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Sequence::Handle h) { h.promise().waitUntil = std::move(condition); }
    void await_resume() const noexcept {}
};

/// Identifies a running sequence so that its owner can stop it.
using SequenceId = unsigned long long;

}  // namespace engine
