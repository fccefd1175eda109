#include "simulation/CarMovementHandler.h"

#include "engine/Engine.h"
#include "engine/paths/PathFollower.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "simulation/CarMoveToParkingPoint.h"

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
    waypointManager = GetScene().FindKept("Waypoint Manager");
    arrivedAt = GetEngine().Time().Time();
}

void CarMovementHandler::OnReachEnd() {
    Attach();
    engine::Object* road = currentMove.Get();
    const std::string name = road ? road->Name() : std::string();
    if (name.find("Parking Enter Exit") != std::string::npos || name == "Parking Exit") {
        GetScene().Destroy(GetObject());
        return;
    }
    SetEnabled(false);
    if (auto* mover = GetObject()->GetComponent<CarMoveToParkingPoint>()) {
        mover->SetEnabled(true);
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
    currentMove = road;
    if (sM) {
        sM->SetPath(road);
        sM->StartFollowing();
    }
}

} // namespace parkhaven
