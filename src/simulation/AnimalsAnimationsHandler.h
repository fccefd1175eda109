// An animal that changes its animation every 5 seconds and, when the new state is walking and it
// has a walkable-mesh agent, wanders to a random walkable point within 50 units. State 1 is
// walking; 0, 2 and 3 are standing animations, in which it stops where it is.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/NotCopied.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>

namespace parkhaven {

class AnimalsAnimationsHandler final : public engine::BehaviourOf<AnimalsAnimationsHandler> {
public:
    static constexpr double changePeriod = 5.0;  // seconds between two animation states
    static constexpr float wanderRadius = 50.0f; // how far a walk may lead
    static constexpr int walkingState = 1;

    engine::Ref<engine::Animator> animator; // the animal's controller, with the integer "state"

    void Start() override;
    // Keeps the controller's "isWalking" true exactly while the agent still walks, so the legs
    // swing on the way and rest on arrival.
    void Update() override;
    // The timer's handler: a new "state" from 0 to 3, and where to go with it.
    void ChangeAnimation();
    // A random point of the ground (area 0) within `radius` of the animal; the world origin when
    // no ground lies that near.
    glm::vec3 RandomNavmeshLocation(float radius);

    void VisitRefs(engine::RefVisitor& v) override { v(animator); }

private:
    // The agent on the same object (components stay for its life), found at start. A copy finds
    // its own: the original's pointer would move the original.
    engine::NotCopied<engine::NavAgent*> agent;
};

} // namespace parkhaven
