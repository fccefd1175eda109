#include "simulation/CarMovementHandler.h"

#include "engine/paths/PathFollower.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/ParkingLot.h"
#include "simulation/PathRole.h"

#include <array>

namespace parkhaven {

void CarMovementHandler::Start() {
    Attach();
}

void CarMovementHandler::Attach() {
    if (sM) {
        return;
    }
    sM = GetObject()->GetComponent<engine::PathFollower>();
    if (sM && !currentMove.Get()) {
        currentMove = sM->GetPath();
    }
    if (sM) {
        roadSpeed = sM->speed;
    }
    waypointManager = GetScene().FindKept("Waypoint Manager");
    arrivedAt = Time().Time();
    if (ParkingLot* lot = ParkingLot::Of(*this, lotRef)) {
        lot->AddCar(*GetObject());
    }
}

void CarMovementHandler::Update() {
    if (!sM || !sM->IsMoving()) {
        return;
    }
    // A look ahead every other frame (on their own frames for half the cars) reaching further
    // than two frames take a car: a road car at full speed goes 0.24 units a frame.
    if (!held && (Time().FrameCount() + GetObject()->Id().index) % 2 != 0) {
        return;
    }
    const engine::PathSpline* curve = sM->Curve();
    ParkingLot* lot = ParkingLot::Of(*this, lotRef);
    if (!curve || !lot) {
        return;
    }
    // Where the car will be over the next stretch of its road.
    std::array<ParkingLot::Footprint, 2> ahead;
    std::size_t count = 0;
    for (const float step : {0.75f, 1.5f}) {
        glm::vec3 position;
        glm::vec3 direction;
        curve->Evaluate(sM->Distance() + step, probeHint, position, direction);
        const glm::vec2 forward{direction.x, direction.z};
        const float length = glm::length(forward);
        if (length > 1e-6f) {
            ahead[count++] = ParkingLot::At({position.x, position.z}, forward / length, lot->carHalf);
        }
    }
    held = !lot->Clear(*GetObject(), {ahead.data(), count});
    sM->ChangeSpeed(held ? 0.0f : roadSpeed);
}

void CarMovementHandler::OnReachEnd() {
    Attach();
    if (PathRole::Of(currentMove.Get()).leavesPark) {
        GetScene().Destroy(GetObject());
        return;
    }
    SetEnabled(false);
    if (auto* mover = GetObject()->GetComponent<CarMoveToParkingPoint>()) {
        mover->SetEnabled(true);
        mover->Request(); // at once: the car asks for its place as it arrives
    }
}

void CarMovementHandler::NoParkingExit() {
    Attach();
    engine::Object* wm = waypointManager.Get();
    const bool known =
        entryPath >= 0 && static_cast<std::size_t>(entryPath) < carNoParkingExitPathNames.size();
    engine::Object* road =
        wm && known ? engine::Object::FindAmong(
                          wm->Children(), carNoParkingExitPathNames[static_cast<std::size_t>(entryPath)])
                    : nullptr;
    // An entryPath outside the name list gives no road. Otherwise the new name makes OnReachEnd
    // remove the car instead of asking for a place again.
    currentMove = road;
    if (sM) {
        sM->SetPath(road);
        sM->StartFollowing();
    }
}

} // namespace parkhaven
