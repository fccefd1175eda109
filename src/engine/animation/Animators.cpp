#include "engine/animation/Animators.h"

#include "engine/animation/Animator.h"
#include "engine/core/Prefetch.h"

#include <algorithm>

namespace engine {

void Animators::Add(Animator& animator) {
    animator.slot.value = animators.size();
    animators.push_back(&animator);
    ++live;
}

void Animators::Remove(Animator& animator) {
    const std::size_t slot = animator.slot.value;
    if (slot < animators.size() && animators[slot] == &animator) {
        animators[slot] = nullptr;
        holes = true;
        --live;
    }
}

void Animators::Run(double dt) {
    const float step = static_cast<float>(dt);
    const std::size_t count = animators.size(); // enabled during the run: from the next frame
    for (std::size_t i = 0; i < count; ++i) {
        // Load the controllers a few steps ahead, and what they write (their legs) half as far
        // ahead, once the controller that knows where the legs are has arrived.
        if (i + prefetchAhead < count) {
            Prefetch(animators[i + prefetchAhead], 2);
        }
        if (i + prefetchAhead / 2 < count) {
            if (const Animator* soon = animators[i + prefetchAhead / 2]) {
                soon->PrefetchLegs();
            }
        }
        if (Animator* a = animators[i]) {
            a->Animate(step);
        }
    }
    if (holes) {
        holes = false;
        std::erase(animators, nullptr);
        for (std::size_t i = 0; i < animators.size(); ++i) {
            animators[i]->slot.value = i;
        }
    }
}

} // namespace engine
