// The engine's list of enabled animation controllers, animated once a frame after the behaviours'
// updates (so a parameter set in any behaviour's update shows in the same frame), in the order
// they were enabled. Controllers enabled during the pass animate from the next frame.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/SlotList.h"

#include <cstddef>

namespace engine {

class Animators {
public:
    void Add(Animator& animator) { animators.Add(animator); }
    void Remove(Animator& animator) { animators.Remove(animator); }
    std::size_t Count() const { return animators.Count(); }

    // Animates every controller that was enabled when the call began by `dt` seconds.
    void Run(double dt);

    // Whether the controllers run their walk cycles and turn their legs (on by default). A run
    // that draws nothing turns it off: the legs, which nothing but a picture of the park reads,
    // stay as they stand, and the cycles wait where they are (the controllers' parameters are set
    // and read as ever). Turned on again, the cycles go on from there.
    void SetPosing(bool on) { posing = on; }
    bool Posing() const { return posing; }

private:
    SlotList<Animator, &Animator::slot> animators;
    bool posing = true;
};

} // namespace engine
