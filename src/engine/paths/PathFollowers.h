// The engine's list of enabled path followers, moved once a frame in the order they were
// enabled. Followers enabled during a frame move from the next one.
#pragma once

#include "engine/core/SlotList.h"
#include "engine/paths/PathFollower.h"
#include "engine/time/Clock.h"

#include <cstddef>

namespace engine {

class PathFollowers {
public:
    void Add(PathFollower& follower) { followers.Add(follower); }
    void Remove(PathFollower& follower) { followers.Remove(follower); }
    std::size_t Count() const { return followers.Count(); }

    // Moves every follower that was enabled when the call began by `dt` seconds.
    void Run(double dt, Micros now);

private:
    // From how many followers on the walk loads the next ones ahead of their turn.
    static constexpr std::size_t prefetchFrom = 256;
    SlotList<PathFollower, &PathFollower::slot> followers;
};

} // namespace engine
