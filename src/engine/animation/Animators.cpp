#include "engine/animation/Animators.h"

#include "engine/animation/Animator.h"
#include "engine/core/Prefetch.h"

namespace engine {

void Animators::Run(double dt) {
    const float step = static_cast<float>(dt);
    if (!posing) {
        animators.Members(); // nothing shows the walk cycles; only the places of those gone are freed
        return;
    }
    animators.Walk([this, step](std::size_t i) {
        // Load the controllers a few steps ahead, and what they write (their legs) half as far
        // ahead, once the controller that knows where the legs are has arrived.
        Prefetch(animators.Peek(i + prefetchAhead), 2);
        if (const Animator* soon = animators.Peek(i + prefetchAhead / 2)) {
            soon->PrefetchLegs();
        }
        if (Animator* a = animators.Peek(i)) {
            a->Animate(step);
        }
    });
}

} // namespace engine
