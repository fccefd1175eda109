#include "engine/paths/PathFollowers.h"

#include "engine/core/Prefetch.h"
#include "engine/paths/PathFollower.h"
#include "engine/scene/Object.h"

namespace engine {

void PathFollowers::Run(double dt, Micros now) {
    const float step = static_cast<float>(dt);
    if (followers.Count() < prefetchFrom) {
        // A park's few walkers stay in the processor's caches from frame to frame: loading them
        // ahead would only cost the instructions.
        followers.Walk([this, step, now](std::size_t i) {
            if (PathFollower* f = followers.Peek(i)) {
                f->Tick(step, now);
            }
        });
        return;
    }
    followers.Walk([this, step, now](std::size_t i) {
        // Load the followers a few steps ahead, the objects they move half as far ahead, and
        // nearer still the stretch of curve they walk on.
        Prefetch(followers.Peek(i + prefetchAhead), 2);
        if (const PathFollower* soon = followers.Peek(i + prefetchAhead / 2)) {
            if (const Object* object = soon->GetObject()) {
                Prefetch(&object->transform); // and its parent, beside it
            }
        }
        if (const PathFollower* soon = followers.Peek(i + prefetchAhead / 4)) {
            soon->PrefetchSamples();
        }
        if (const PathFollower* next = followers.Peek(i + 1)) {
            next->PrefetchSegment();
        }
        if (PathFollower* f = followers.Peek(i)) {
            f->Tick(step, now);
        }
    });
}

} // namespace engine
