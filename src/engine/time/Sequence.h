// Timed sequences as C++20 coroutines:
//
//     engine::Sequence WaitForChar() {
//         FadeEffect();
//         co_await engine::Wait(1.75);
//         ...
//     }
//
// A sequence runs at once up to its first wait; the engine resumes it when the wait is over.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Sequence {
public:
    struct promise_type {
        double waitSeconds = 0.0; // the wait the sequence is suspended on
        bool nextFrame = false;   // suspended until the next frame rather than for a time

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle(h) {}
    Sequence(Sequence&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Done() const { return !handle || handle.done(); }
    // Runs the sequence up to its next wait (or its end).
    void Resume() {
        if (!Done()) {
            handle.promise().nextFrame = false;
            handle.resume();
        }
    }
    double WaitSeconds() const { return handle ? handle.promise().waitSeconds : 0.0; }
    bool WaitsForNextFrame() const { return handle && handle.promise().nextFrame; }

private:
    void Reset() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    Handle handle;
};

// `co_await Wait(s)`: resume the sequence s seconds of game time later.
struct Wait {
    explicit Wait(double s) : seconds(s) {}
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitSeconds = seconds;
        h.promise().nextFrame = false;
    }
    void await_resume() const noexcept {}
};

// `co_await NextFrame()`: resume the sequence in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitSeconds = 0.0;
        h.promise().nextFrame = true;
    }
    void await_resume() const noexcept {}
};

} // namespace engine
