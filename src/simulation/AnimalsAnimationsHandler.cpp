/*
 * Drives an animal from two sides that share the animator and the agent found at start. A
 * repeating timer draws a new state and gives the agent its destination; the per-frame update then
 * tells the controller whether the agent is still on its way. The update goes through a cached
 * controller and parameter slot, so an ordinary frame needs no lookup by name.
 */
#include "simulation/AnimalsAnimationsHandler.h"

#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace parkhaven {

namespace {
constexpr std::uint32_t groundOnly = 1u; // area 0
} // namespace

void AnimalsAnimationsHandler::Start() {
    animator = GetObject()->GetComponent<engine::Animator>();
    agent.value = GetObject()->GetComponent<engine::NavAgent>();
    InvokeRepeating("ChangeAnimation", 0.0, changePeriod, [this] { ChangeAnimation(); });
}

engine::Animator* AnimalsAnimationsHandler::Controller() {
    // Found again only when the handle names another object or an object of the scene was
    // destroyed since (the controller's among them, perhaps); parameters are never removed, so its
    // "isWalking" keeps its place for the controller's life.
    Found& cache = found.value;
    const std::uint64_t destroyed = GetScene().DestroyedSoFar();
    const bool sameHandle =
        cache.of == animator.id && cache.scene == animator.scene && cache.serial == animator.sceneSerial;
    // A null controller is not kept as an answer, so the handle is resolved again on the next
    // frame.
    if (cache.controller && cache.destroyed == destroyed && sameHandle) {
        return cache.controller;
    }
    engine::Animator* controller = animator.Get();
    // The slot outlives a destruction elsewhere in the scene: if the same handle still leads to
    // the same controller, the name search is skipped.
    const bool slotKnown = cache.slotKnown && sameHandle && controller == cache.controller;
    cache.controller = controller;
    cache.destroyed = destroyed;
    cache.of = animator.id;
    cache.scene = animator.scene;
    cache.serial = animator.sceneSerial;
    cache.slotKnown = slotKnown;
    if (controller && !slotKnown) {
        cache.walkingSlot = controller->ParameterSlot("isWalking", engine::Animator::Kind::Bool);
        cache.slotKnown = true;
    }
    return controller;
}

void AnimalsAnimationsHandler::Update() {
    engine::Animator* controller = Controller();
    if (!controller) {
        return;
    }
    // The agent counts as arrived within 0.05 units of its goal. With no agent, or one off the
    // mesh, the flag is false.
    controller->SetBoolAt(found.value.walkingSlot, agent.value && agent.value->IsOnNavMesh() &&
                                                       agent.value->RemainingDistance() > 0.05f);
}

void AnimalsAnimationsHandler::ChangeAnimation() {
    const int s = GetRandom().Range(0, 4);
    if (engine::Animator* controller = animator.Get()) {
        controller->SetInteger("state", s);
    }
    if (!agent.value) {
        return;
    }
    // A standing state sends the agent to where the animal already is, which ends a walk still
    // under way.
    agent.value->SetDestination(s == walkingState ? RandomNavmeshLocation(wanderRadius)
                                                  : GetObject()->WorldPosition());
}

glm::vec3 AnimalsAnimationsHandler::RandomNavmeshLocation(float radius) {
    // The random point may hang above or lie below the ground, so it is moved onto the mesh before
    // use.
    const glm::vec3 p = GetRandom().InsideUnitSphere() * radius + GetObject()->WorldPosition();
    glm::vec3 onMesh;
    if (GetNavigation().Mesh().SamplePosition(p, radius, groundOnly, onMesh)) {
        return onMesh;
    }
    return glm::vec3(0.0f);
}

} // namespace parkhaven
