/*
 * Runs one trip of the ship, from being enabled to switching itself off at the end of its way.
 * Enabling shows a hull and works out the pause; the landing's waypoint then pauses the follower
 * and starts a repeating timer, which makes one visitor a tick until x reaches noOfVisitors. That
 * count is static, shared by all ships, and has to be set before the ship is enabled. It must also
 * keep its value until the ship is disabled, because OnDisable works out the hull to hide from it
 * again.
 */
#include "simulation/ShipHandler.h"

#include "engine/core/Random.h"
#include "engine/paths/PathFollower.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "park/ParkController.h"
#include "simulation/CharacterSpawner.h"

namespace parkhaven {

std::int32_t ShipHandler::noOfVisitors = 0;

std::int32_t ShipHandler::VariantFor(std::int32_t visitors) {
    if (visitors <= 20) {
        return 0;
    }
    if (visitors <= 30) {
        return 1;
    }
    if (visitors <= 45) {
        return 2;
    }
    return visitors <= 60 ? 3 : 4;
}

void ShipHandler::Start() {
    sM = GetObject()->GetComponent<engine::PathFollower>();
}

void ShipHandler::OnEnable() {
    x = 0;
    if (engine::Object* hull = GetObject()->Child(static_cast<std::size_t>(VariantFor(noOfVisitors)))) {
        hull->SetActive(true);
    }
    // Matches the timer's two-second step: 10 visitors give a pause of 20 seconds, and the ticks
    // at 0, 2, ... 18 let all ten off within it.
    timeToPause = static_cast<float>(noOfVisitors) * 2.0f;
}

void ShipHandler::OnDisable() {
    if (engine::Object* hull = GetObject()->Child(static_cast<std::size_t>(VariantFor(noOfVisitors)))) {
        hull->SetActive(false);
    }
    x = 0;
}

void ShipHandler::OnReachPoint(int index) {
    if (index != pointNumber) {
        return;
    }
    // Looked up here as well, in case a point is reached before Start has run.
    if (!sM) {
        sM = GetObject()->GetComponent<engine::PathFollower>();
    }
    if (sM) {
        sM->Pause(timeToPause);
    }
    InvokeRepeating(createTimer, 0.0, 2.0, [this] { CreateCharacter(); });
}

void ShipHandler::OnReachEnd() {
    GetObject()->SetActive(false);
}

void ShipHandler::CreateCharacter() {
    engine::Object* original = character.Get();
    // Also ends the timer on its first tick when the group is empty or there is no character to
    // copy.
    if (!original || x >= noOfVisitors) {
        CancelInvoke(createTimer);
        return;
    }
    engine::Object* copy = GetScene().Instantiate(*original);
    copy->SetActive(true);
    ParkController::VisitorArrived();
    if (engine::Object* at = initalPoint.Get()) {
        copy->transform.position = at->WorldPosition();
    }
    const auto children = static_cast<std::int32_t>(copy->ChildCount());
    // The choice is made among the children from index 4 on; a copy with four or fewer is left as
    // it was made.
    if (children > 4) {
        ActivateBodyVariant(*copy, GetRandom().Range(4, children), false);
    }
    if (auto* follower = copy->GetComponent<engine::PathFollower>()) {
        follower->SetPath(pathOfEntry.Get());
    }
    x = x + 1;
    if (x >= noOfVisitors) {
        CancelInvoke(createTimer);
    }
}

} // namespace parkhaven
