/*
 * Walks a visitor over the navigation mesh, with one walk for each time the component is enabled.
 * The first enabling sends it from its car to a path, where control passes to the path follower
 * and CharacterMovementHandler. That handler sets a new target and enables this component again
 * for the walk back, which ends with the visitor destroyed and its car told to leave.
 */
#include "simulation/CharacterMoveParking.h"

#include "engine/nav/NavAgent.h"
#include "engine/paths/PathFollower.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "park/ParkController.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/CharacterMovementHandler.h"

namespace parkhaven {

// Looks up the layout first and the stand within it; a negative index counts as 0.
engine::Object* CharacterMoveParking::CarPoint() const {
    engine::Object* points = GetScene().FindKept("Parking Points");
    engine::Object* layout =
        points ? points->Child(static_cast<std::size_t>(std::max(parkingLayout, 0))) : nullptr;
    return layout ? layout->Child(static_cast<std::size_t>(std::max(parkingStandNo, 0))) : nullptr;
}

void CharacterMoveParking::OnEnable() {
    // The flag is still false on the first enabling and is set at the end of this method, so the
    // second enabling is the one that means going back. Setting it earlier would make the first
    // walk a return.
    if (haveCar) {
        isBacking = true;
    }
    agent = GetObject()->GetComponent<engine::NavAgent>();
    if (agent) {
        agent->SetEnabled(true);
    }
    if (auto* walk = GetObject()->GetComponent<CharacterMovementHandler>()) {
        walk->SetEnabled(false);
    }
    engine::Object* target = point.Get();
    if (agent && target) {
        agent->SetDestination(target->WorldPosition());
    }
    // The follower must not move the visitor while the agent does. It is already given the path
    // that owns the target waypoint, so Update only has to start it.
    if (auto* follower = GetObject()->GetComponent<engine::PathFollower>()) {
        follower->Stop();
        follower->SetEnabled(false);
        follower->SetPath(target ? target->Parent() : nullptr);
    }
    haveCar = true;
}

void CharacterMoveParking::Update() {
    // Within 1 unit of the target counts as arrived.
    if (!agent || !agent->IsOnNavMesh() || agent->RemainingDistance() >= 1.0f) {
        return;
    }
    if (!isBacking) {
        agent->SetEnabled(false);
        SetEnabled(false);
        if (auto* walk = GetObject()->GetComponent<CharacterMovementHandler>()) {
            walk->SetEnabled(true);
        }
        if (auto* follower = GetObject()->GetComponent<engine::PathFollower>()) {
            follower->SetEnabled(true);
            follower->StartFollowing();
        }
        return;
    }
    // Back at the car: the visitor gets in and the car leaves, freeing its place once it has
    // backed out of it.
    GetScene().Destroy(GetObject());
    // The lines below still read this component's fields, so they rely on the object outliving the
    // Destroy call.
    SetEnabled(false);
    engine::Object* theCar = car.Get();
    if (!theCar) {
        if (engine::Object* at = CarPoint()) {
            theCar = at->Child(0);
        }
    }
    // Returning here leaves the freeing of the place to the car; going on would free it a second
    // time.
    if (auto* mover = theCar ? theCar->GetComponent<CarMoveToParkingPoint>() : nullptr) {
        mover->Leave();
        return;
    }
    // No car to leave (it is gone): the place is free now.
    ParkController* gm = nullptr;
    if (engine::Object* controller = GetScene().FindKept("GameManager")) {
        gm = controller->GetComponent<ParkController>();
    }
    if (gm) {
        // A 0 marks a place as free. The bounds check guards the list only; the count of parked
        // cars drops by one either way.
        std::vector<std::int32_t>& places = gm->Lists()._ParkingQueue;
        if (parkingStandNo >= 0 && static_cast<std::size_t>(parkingStandNo) < places.size()) {
            places[static_cast<std::size_t>(parkingStandNo)] = 0;
        }
        gm->OnChangeParkingNumber(-1);
    }
}

} // namespace parkhaven
