// An animal that changes its animation every 5 seconds and, when the new state is walking and it
// has a walkable-mesh agent, wanders to a random walkable point within 50 units. State 1 is
// walking; 0, 2 and 3 are standing animations, in which it stops where it is.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/NotCopied.h"
#include "engine/scene/Ref.h"

#include <cstddef>
#include <cstdint>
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
    // The controller as last found through `animator`, and its "isWalking" by its place: set
    // every frame without resolving the handle or searching the parameters by name.
    struct Found {
        engine::Animator* controller = nullptr;
        std::uint64_t destroyed = 0; // the scene's DestroyedSoFar() when it was found
        engine::ObjectId of;         // the handle it was found through
        const engine::Scene* scene = nullptr;
        std::uint64_t serial = 0;
        std::size_t walkingSlot = 0;
        bool slotKnown = false; // walkingSlot is the place in `controller`
    };
    engine::Animator* Controller();
    engine::NotCopied<Found> found;
};

} // namespace parkhaven
