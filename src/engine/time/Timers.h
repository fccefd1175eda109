// Timers by name: a handler called once after a delay, or repeatedly with a first delay and a
// period. Every timer belongs to an owner (normally a behaviour) and dies with it; the owner's
// object, when it has one, names the timer's owner in the state dump.
#pragma once

#include "engine/time/Clock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Who a timer belongs to: the key it is cancelled by, and the object it serves (may be null).
struct TimerOwner {
    TimerOwner(const void* ownerKey) : key(ownerKey) {} // NOLINT: a bare key is an owner with no object
    TimerOwner(const void* ownerKey, const Object* served) : key(ownerKey), object(served) {}
    const void* key;
    const Object* object = nullptr;
};

// A running timer as a dump shows it.
struct TimerInfo {
    const std::string& name;
    const Object* object; // the owner's object, or null
    Micros due;           // when it fires next
    Micros period;        // 0: once
};

class Timers {
public:
    using Handler = std::function<void()>;

    // Calls `handler` once, `delay` seconds from now.
    void After(TimerOwner owner, std::string_view name, double delay, Handler handler);
    // Calls `handler` after `firstDelay`, then every `period` seconds (a period of 0 or less
    // calls it once, as After does).
    void Repeat(TimerOwner owner, std::string_view name, double firstDelay, double period, Handler handler);
    // Cancels every timer of `owner` with this name.
    void Cancel(const void* owner, std::string_view name);
    // Cancels every timer of `owner`.
    void CancelAll(const void* owner);
    // Cancels every timer of `owner` that serves `object`.
    void CancelAll(const void* owner, const Object* object);
    bool IsRunning(const void* owner, std::string_view name) const;
    std::size_t Count() const;
    // Visits every timer that will still fire, the soonest first (the one whose handler runs now
    // included while it repeats).
    void ForEach(const std::function<void(const TimerInfo&)>& visit) const;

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
        const Object* object;
        std::string name;
        Micros period; // 0: once
        Handler handler;
    };
    using Queue = std::map<Key, Timer>;
    // Cancels the timers `matches(timer)` is true of, the one firing now included.
    template <typename Matches>
    void CancelWhere(const Matches& matches);

    // Due timers come off the front of the queue; timers set while Run() runs wait in `held`
    // for the next Run(), so a handler that sets a timer of no delay cannot loop for ever.
    Queue queue;
    std::vector<std::pair<Key, Timer>> held;
    const Timer* firing = nullptr; // the timer whose handler runs now
    bool firingCancelled = false;  // ... and whether that handler cancelled it
    Micros firingNext = 0;         // ... and when it fires again if it repeats
    Micros current = 0;
    std::uint64_t nextOrder = 0;
    bool running = false;
};

} // namespace engine
