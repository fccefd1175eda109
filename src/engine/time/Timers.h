// Timers by name: a handler called once after a delay, or repeatedly with a first delay and a
// period. Every timer belongs to an owner (normally a behaviour) and dies with it.
#pragma once

#include "engine/time/Clock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Timers {
public:
    using Handler = std::function<void()>;

    // Calls `handler` once, `delay` seconds from now.
    void After(const void* owner, std::string_view name, double delay, Handler handler);
    // Calls `handler` after `firstDelay`, then every `period` seconds (a period of 0 or less
    // calls it once, as After does).
    void Repeat(const void* owner, std::string_view name, double firstDelay, double period, Handler handler);
    // Cancels every timer of `owner` with this name.
    void Cancel(const void* owner, std::string_view name);
    // Cancels every timer of `owner`.
    void CancelAll(const void* owner);
    bool IsRunning(const void* owner, std::string_view name) const;
    std::size_t Count() const;

    // Calls the handlers that are due at `now`, earliest first (ties in the order they were set).
    // A repeating timer that fell several periods behind fires once per period.
    void Run(Micros now);

    void SetNow(Micros now) { current = now; }

private:
    struct Timer {
        const void* owner;
        std::string name;
        Micros due;
        Micros period; // 0: once
        std::uint64_t order;
        Handler handler;
        bool cancelled = false;
        bool fresh = false; // set while Run() was running: waits for the next Run()
    };
    std::vector<Timer> timers;
    Micros current = 0;
    std::uint64_t nextOrder = 0;
    bool running = false;
};

} // namespace engine
