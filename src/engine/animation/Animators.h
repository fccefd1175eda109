// The engine's list of enabled animation controllers, animated once a frame after the behaviours'
// updates (so a parameter set in any behaviour's update shows in the same frame), in the order
// they were enabled. Controllers enabled during the pass animate from the next frame.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Animator;

class Animators {
public:
    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t Count() const { return live; }

    // Animates every controller that was enabled when the call began by `dt` seconds.
    void Run(double dt);

private:
    std::vector<Animator*> animators; // null where one left during a run
    std::size_t live = 0;
    bool holes = false;
};

} // namespace engine
