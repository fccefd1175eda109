#include "engine/time/Timers.h"

#include <algorithm>
#include <limits>

namespace engine {

void Timers::After(const void* owner, std::string_view name, double delay, Handler handler) {
    Repeat(owner, name, delay, 0.0, std::move(handler));
}

void Timers::Repeat(const void* owner, std::string_view name, double firstDelay, double period,
                    Handler handler) {
    Micros p = period > 0.0 ? std::max<Micros>(1, ToMicros(period)) : 0;
    timers.push_back({owner, std::string(name), current + std::max<Micros>(0, ToMicros(firstDelay)), p,
                      nextOrder++, std::move(handler), false, running});
}

void Timers::Cancel(const void* owner, std::string_view name) {
    for (auto& t : timers) {
        if (t.owner == owner && t.name == name) {
            t.cancelled = true;
        }
    }
}

void Timers::CancelAll(const void* owner) {
    for (auto& t : timers) {
        if (t.owner == owner) {
            t.cancelled = true;
        }
    }
}

bool Timers::IsRunning(const void* owner, std::string_view name) const {
    return std::any_of(timers.begin(), timers.end(),
                       [&](const Timer& t) { return !t.cancelled && t.owner == owner && t.name == name; });
}

std::size_t Timers::Count() const {
    return static_cast<std::size_t>(
        std::count_if(timers.begin(), timers.end(), [](const Timer& t) { return !t.cancelled; }));
}

void Timers::Run(Micros now) {
    current = now;
    running = true;
    // Handlers may set and cancel timers while we run: always pick the earliest due timer afresh,
    // by index, since the vector may grow under us.
    for (;;) {
        std::size_t best = std::numeric_limits<std::size_t>::max();
        for (std::size_t i = 0; i < timers.size(); ++i) {
            const Timer& t = timers[i];
            if (t.cancelled || t.fresh || t.due > now) {
                continue;
            }
            if (best == std::numeric_limits<std::size_t>::max() || t.due < timers[best].due ||
                (t.due == timers[best].due && t.order < timers[best].order)) {
                best = i;
            }
        }
        if (best == std::numeric_limits<std::size_t>::max()) {
            break;
        }
        Timer& t = timers[best];
        Handler handler = t.handler; // the handler may cancel its own timer
        if (t.period > 0) {
            t.due += t.period;
            t.order = nextOrder++;
        } else {
            t.cancelled = true;
        }
        current = now;
        handler();
    }
    running = false;
    std::erase_if(timers, [](const Timer& t) { return t.cancelled; });
    for (auto& t : timers) {
        t.fresh = false;
    }
}

} // namespace engine
