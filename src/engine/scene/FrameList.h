// A list of behaviours that one part of the frame calls (the per-frame or the per-physics-step
// handlers), kept by their tick phase and then in the order the behaviours were made
// (Behaviour::tickKey) so that every run calls them in the same order. Behaviours join when they start or are
// enabled and leave when they are disabled, are destroyed or turn out to have no such handler; a walk may add
// and remove entries as it goes.
#pragma once

#include "engine/core/Prefetch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class FrameList {
public:
    // Adds `behaviour` at its place in making order (nothing when it is there already).
    void Insert(Behaviour& behaviour);
    // Takes `behaviour` out (nothing when it is not there). Safe during a walk; the list is
    // tidied at the end of the next one.
    void Remove(const Behaviour& behaviour);
    bool Contains(const Behaviour& behaviour) const;
    std::size_t Count() const { return live; }

    // Calls `call(behaviour)` for every behaviour in the list, in making order. Behaviours that
    // join during the walk are called in it when they come after the one being called; ones that
    // leave before their turn are not called.
    template <typename Call>
    void Walk(Call call) {
        for (walk = 0; walk < entries.size(); ++walk) {
            if (walk + prefetchAhead < entries.size()) {
                Prefetch(entries[walk + prefetchAhead].behaviour, 3);
            }
            if (Behaviour* b = entries[walk].behaviour) {
                call(*b);
            }
        }
        walk = notWalking;
        Compact();
    }

private:
    struct Entry {
        std::uint64_t order;  // Behaviour::tickKey: the key the list is sorted by
        Behaviour* behaviour; // nullptr once it left; dropped after the walk
    };
    std::size_t Find(std::uint64_t order) const; // first entry not before `order`
    void Compact();

    static constexpr std::size_t notWalking = SIZE_MAX;
    std::vector<Entry> entries;
    std::size_t walk = notWalking; // the entry being called
    std::size_t live = 0;
    bool holes = false;
};

} // namespace engine
