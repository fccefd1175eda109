/*
 * Keeps the timers in a map sorted by due time and then by a running number, so the front entry is
 * the next to fire. Run takes due entries off the front, calls each handler while its entry is
 * outside the map, and puts repeats back. Timers set meanwhile collect in `held` and join the map
 * when Run ends, so cancelling and listing look at the queue, `held` and the firing timer. Delays
 * count from `current`, which Run and SetNow set.
 */
#include "engine/time/Timers.h"

#include <algorithm>

namespace engine {

void Timers::After(TimerOwner owner, std::string_view name, double delay, Handler handler) {
    Repeat(owner, name, delay, 0.0, std::move(handler));
}

void Timers::Repeat(TimerOwner owner, std::string_view name, double firstDelay, double period,
                    Handler handler) {
    // A positive period stays at least 1 microsecond: 0.0000001 s would round to 0, which means
    // "once".
    const Micros p = period > 0.0 ? std::max<Micros>(1, ToMicros(period)) : 0;
    const Key key{current + std::max<Micros>(0, ToMicros(firstDelay)), nextOrder++};
    Timer timer{owner.key, owner.object, std::string(name), p, std::move(handler)};
    if (running) {
        held.emplace_back(key, std::move(timer));
    } else {
        queue.emplace(key, std::move(timer));
    }
}

template <typename Matches>
void Timers::CancelWhere(const Matches& matches) {
    std::erase_if(queue, [&](const auto& entry) { return matches(entry.second); });
    std::erase_if(held, [&](const auto& entry) { return matches(entry.second); });
    // The firing timer is in neither container; this flag keeps Run from putting it back.
    if (firing && matches(*firing)) {
        firingCancelled = true;
    }
}

void Timers::Cancel(const void* owner, std::string_view name) {
    CancelWhere([&](const Timer& t) { return t.owner == owner && t.name == name; });
}

void Timers::CancelAll(const void* owner) {
    CancelWhere([&](const Timer& t) { return t.owner == owner; });
}

void Timers::CancelAll(const void* owner, const Object* object) {
    CancelWhere([&](const Timer& t) { return t.owner == owner && t.object == object; });
}

bool Timers::IsRunning(const void* owner, std::string_view name) const {
    const auto matches = [&](const Timer& t) { return t.owner == owner && t.name == name; };
    return std::any_of(queue.begin(), queue.end(), [&](const auto& e) { return matches(e.second); }) ||
           std::any_of(held.begin(), held.end(), [&](const auto& e) { return matches(e.second); }) ||
           (firing && !firingCancelled && matches(*firing) && firing->period > 0);
}

std::size_t Timers::Count() const {
    return queue.size() + held.size();
}

void Timers::ForEach(const std::function<void(const TimerInfo&)>& visit) const {
    std::vector<std::pair<Key, const Timer*>> all;
    for (const auto& [key, timer] : queue) {
        all.emplace_back(key, &timer);
    }
    for (const auto& [key, timer] : held) {
        all.emplace_back(key, &timer);
    }
    if (firing && !firingCancelled && firing->period > 0) {
        all.emplace_back(Key{firingNext, 0}, firing);
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, timer] : all) {
        visit(TimerInfo{timer->name, timer->object, key.due, timer->period});
    }
}

void Timers::Run(Micros now) {
    current = now;
    running = true;
    while (!queue.empty() && queue.begin()->first.due <= now) {
        // Extracting the entry keeps the handler alive while it runs, even if it cancels its own
        // timer.
        auto node = queue.extract(queue.begin());
        // A repeat's next turn is numbered before its handler runs, so that timers the handler
        // sets come after it on a tie.
        const Key next{node.key().due + node.mapped().period, nextOrder++};
        firing = &node.mapped();
        firingNext = next.due;
        firingCancelled = false;
        current = now;
        node.mapped().handler();
        firing = nullptr;
        if (node.mapped().period > 0 && !firingCancelled) {
            // Counted from the old due time, not from `now`: due at 20000 with period 20000 and
            // `now` 70000, it fires for 20000, 40000 and 60000, then waits for 80000.
            node.key() = next;
            queue.insert(std::move(node));
        }
    }
    running = false;
    for (auto& [key, timer] : held) {
        queue.emplace(key, std::move(timer));
    }
    held.clear();
}

} // namespace engine
