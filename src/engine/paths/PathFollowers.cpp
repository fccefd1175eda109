#include "engine/paths/PathFollowers.h"

#include "engine/paths/PathFollower.h"

#include <algorithm>

namespace engine {

void PathFollowers::Add(PathFollower& follower) {
    follower.slot = followers.size();
    followers.push_back(&follower);
    ++live;
}

void PathFollowers::Remove(PathFollower& follower) {
    if (follower.slot < followers.size() && followers[follower.slot] == &follower) {
        followers[follower.slot] = nullptr;
        holes = true;
        --live;
    }
}

void PathFollowers::Run(double dt, Micros now) {
    const float step = static_cast<float>(dt);
    const std::size_t count = followers.size(); // enabled during the run: from the next one
    for (std::size_t i = 0; i < count; ++i) {
        if (PathFollower* f = followers[i]) {
            f->Tick(step, now);
        }
    }
    if (holes) {
        holes = false;
        std::erase(followers, nullptr);
        for (std::size_t i = 0; i < followers.size(); ++i) {
            followers[i]->slot = i;
        }
    }
}

} // namespace engine
