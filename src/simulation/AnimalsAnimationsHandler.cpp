#include "simulation/AnimalsAnimationsHandler.h"

#include "engine/Engine.h"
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
    Found& found = this->found.value;
    const std::uint64_t destroyed = GetScene().DestroyedSoFar();
    const bool sameHandle =
        found.of == animator.id && found.scene == animator.scene && found.serial == animator.sceneSerial;
    if (found.controller && found.destroyed == destroyed && sameHandle) {
        return found.controller;
    }
    engine::Animator* controller = animator.Get();
    const bool slotKnown = found.slotKnown && sameHandle && controller == found.controller;
    found.controller = controller;
    found.destroyed = destroyed;
    found.of = animator.id;
    found.scene = animator.scene;
    found.serial = animator.sceneSerial;
    found.slotKnown = slotKnown;
    if (controller && !slotKnown) {
        found.walkingSlot = controller->ParameterSlot("isWalking", engine::Animator::Kind::Bool);
        found.slotKnown = true;
    }
    return controller;
}

void AnimalsAnimationsHandler::Update() {
    engine::Animator* controller = Controller();
    if (!controller) {
        return;
    }
    controller->SetBoolAt(found.value.walkingSlot, agent.value && agent.value->IsOnNavMesh() &&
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
    agent.value->SetDestination(s == walkingState ? RandomNavmeshLocation(wanderRadius)
                                                  : GetObject()->WorldPosition());
}

glm::vec3 AnimalsAnimationsHandler::RandomNavmeshLocation(float radius) {
    const glm::vec3 p = GetEngine().GetRandom().InsideUnitSphere() * radius + GetObject()->WorldPosition();
    glm::vec3 found;
    if (GetEngine().GetNavigation().Mesh().SamplePosition(p, radius, groundOnly, found)) {
        return found;
    }
    return glm::vec3(0.0f);
}

} // namespace parkhaven
