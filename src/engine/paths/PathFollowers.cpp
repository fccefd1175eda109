#include "engine/paths/PathFollowers.h"

#include "engine/core/Prefetch.h"
#include "engine/paths/PathFollower.h"
#include "engine/scene/Object.h"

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
        // Load the followers a few steps ahead, and the objects they move half as far ahead.
        if (i + prefetchAhead < count) {
            Prefetch(followers[i + prefetchAhead], 2);
        }
        if (i + prefetchAhead / 2 < count) {
            if (const PathFollower* soon = followers[i + prefetchAhead / 2]) {
                if (const Object* object = soon->GetObject()) {
                    // Its transform, and its parent (read by every move) beside it.
                    Prefetch(&object->transform);
                }
            }
        }
        if (i + prefetchAhead / 4 < count) {
            if (const PathFollower* soon = followers[i + prefetchAhead / 4]) {
                soon->PrefetchSamples();
            }
        }
        if (i + 1 < count) {
            if (const PathFollower* next = followers[i + 1]) {
                next->PrefetchSegment();
            }
        }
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
