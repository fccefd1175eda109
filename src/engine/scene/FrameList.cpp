#include "engine/scene/FrameList.h"

#include "engine/scene/Behaviour.h"

#include <algorithm>

namespace engine {

std::size_t FrameList::Find(std::uint64_t order) const {
    const auto it = std::lower_bound(entries.begin(), entries.end(), order,
                                     [](const Entry& e, std::uint64_t key) { return e.order < key; });
    return static_cast<std::size_t>(it - entries.begin());
}

void FrameList::Insert(Behaviour& behaviour) {
    const std::uint64_t order = behaviour.tickKey;
    const std::size_t at = Find(order);
    if (at < entries.size() && entries[at].order == order) {
        if (!entries[at].behaviour) {
            entries[at].behaviour = &behaviour; // it left and comes back before the list was tidied
            ++live;
        }
        return;
    }
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), Entry{order, &behaviour});
    ++live;
    if (walk != notWalking && at <= walk) {
        ++walk; // it comes before the one being called: its turn in this walk has passed
    }
}

void FrameList::Remove(const Behaviour& behaviour) {
    const std::size_t at = Find(behaviour.tickKey);
    if (at < entries.size() && entries[at].behaviour == &behaviour) {
        entries[at].behaviour = nullptr;
        --live;
        holes = true; // tidied after the next walk
    }
}

bool FrameList::Contains(const Behaviour& behaviour) const {
    const std::size_t at = Find(behaviour.tickKey);
    return at < entries.size() && entries[at].behaviour == &behaviour;
}

void FrameList::Compact() {
    if (!holes) {
        return;
    }
    holes = false;
    std::erase_if(entries, [](const Entry& e) { return e.behaviour == nullptr; });
}

} // namespace engine
