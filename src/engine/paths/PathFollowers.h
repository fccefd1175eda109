// The engine's list of enabled path followers, moved once a frame in the order they were
// enabled. Followers enabled during a frame move from the next one.
#pragma once

#include "engine/time/Clock.h"

#include <cstddef>
#include <vector>

namespace engine {

class PathFollower;

class PathFollowers {
public:
    void Add(PathFollower& follower);
    void Remove(PathFollower& follower);
    std::size_t Count() const { return live; }

    // Moves every follower that was enabled when the call began by `dt` seconds.
    void Run(double dt, Micros now);

private:
    std::vector<PathFollower*> followers; // null where one left during a run
    std::size_t live = 0;
    bool holes = false;
};

} // namespace engine
