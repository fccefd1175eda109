/*
 * Keeps the screen-wide flags and the pointer to the running controller, through which static
 * calls reach it.
 */
#include "park/ParkController.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace parkhaven {

bool ParkController::isPanelOpen = false;
std::int32_t ParkController::rewardedVideoID = 0;
bool ParkController::isMarketingActive = false;
ParkController* ParkController::running = nullptr;

ParkController* ParkController::Of(const engine::Scene& scene) {
    const engine::Object* controller = scene.Find("GameManager");
    return controller ? controller->GetComponent<ParkController>() : nullptr;
}

void ParkController::ClearRunning() {
    // Another controller may have registered since; its pointer must survive this one's stopping.
    if (running == this) {
        running = nullptr;
    }
}

void ParkController::VisitorArrived() {
    // The flag can be set while no controller runs, so both are checked.
    if (isMarketingActive && running) {
        running->CampaignVisitor();
    }
}

} // namespace parkhaven
