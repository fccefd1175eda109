/*
 * Drives an animal from two sides: a repeating timer picks a random state and gives the agent a
 * matching destination, while the per-frame update tells the controller whether that walk is still
 * under way. Without an agent the animal still changes state but gets no destination.
 */
#include "simulation/AnimalsAnimationsHandler.h"

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Object.h"

namespace parkhaven {

namespace {
constexpr std::uint32_t groundOnly = 1u; // area 0
} // namespace

void AnimalsAnimationsHandler::Start() {
    animator = GetObject()->GetComponent<engine::Animator>();
    agent.value = GetObject()->GetComponent<engine::NavAgent>();
    InvokeRepeating("ChangeAnimation", 0.0, changePeriod, [this] { ChangeAnimation(); });
}

void AnimalsAnimationsHandler::Update() {
    engine::Animator* controller = animator.Get();
    if (!controller) {
        return;
    }
    controller->SetBool("isWalking", agent.value && agent.value->IsOnNavMesh() &&
                                         agent.value->RemainingDistance() > 0.05f);
}

void AnimalsAnimationsHandler::ChangeAnimation() {
    const int s = GetEngine().GetRandom().Range(0, 4);
    if (engine::Animator* controller = animator.Get()) {
        controller->SetInteger("state", s);
    }
    if (!agent.value) {
        return;
    }
    // Any state but walking makes the animal's own position the destination, which ends a walk
    // still in progress.
    agent.value->SetDestination(s == walkingState ? RandomNavmeshLocation(wanderRadius)
                                                  : GetObject()->WorldPosition());
}

glm::vec3 AnimalsAnimationsHandler::RandomNavmeshLocation(float radius) {
    // The random point can hang above or below the ground, so the mesh is searched for ground near
    // it.
    const glm::vec3 p = GetEngine().GetRandom().InsideUnitSphere() * radius + GetObject()->WorldPosition();
    glm::vec3 found;
    if (GetEngine().GetNavigation().Mesh().SamplePosition(p, radius, groundOnly, found)) {
        return found;
    }
    return glm::vec3(0.0f);
}

} // namespace parkhaven
