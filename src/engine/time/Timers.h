// Timers by name: a handler called once after a delay, or repeatedly with a first delay and a
// period. Every timer belongs to an owner (normally a behaviour) and dies with it.
#pragma once

#include "engine/time/Clock.h"

#include <cstdint>
#include <functional>
#include <map>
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
    struct Key {
        Micros due;
        std::uint64_t order; // ties go in the order the timers were set
        auto operator<=>(const Key&) const = default;
    };
    struct Timer {
        const void* owner;
        std::string name;
        Micros period; // 0: once
        Handler handler;
    };
    using Queue = std::map<Key, Timer>;

    // Due timers come off the front of the queue; timers set while Run() runs wait in `held`
    // for the next Run(), so a handler that sets a timer of no delay cannot loop for ever.
    Queue queue;
    std::vector<std::pair<Key, Timer>> held;
    const Timer* firing = nullptr; // the timer whose handler runs now
    bool firingCancelled = false;  // ... and whether that handler cancelled it
    Micros current = 0;
    std::uint64_t nextOrder = 0;
    bool running = false;
};

} // namespace engine
