/*
 * Shows an enclosure's stage models from the level saved under its number, once at start and again
 * on each LevelUpdated call. When the last model is showing, it tells the running park controller
 * to disable the upgrade bar.
 */
#include "upgrades/UpgradeSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "park/ParkController.h"
#include "ui/DisableOther.h"

#include <string>

namespace parkhaven {

void UpgradeSystem::ShowStage(engine::Object* stage) {
    if (!stage) {
        return;
    }
    stage->SetActive(true);
    // Also when the stage showed already: the model it replaces stays hidden.
    if (auto* other = stage->GetComponent<DisableOther>()) {
        other->HideObject();
    }
}

void UpgradeSystem::Start() {
    // Passing false keeps the camera still when the saved level happens to sit exactly on a
    // threshold.
    LevelUpdated(false);
}

bool UpgradeSystem::AtLastStage() const {
    const engine::Object* last = objects.empty() ? nullptr : objects.back().Get();
    return last && last->ActiveSelf();
}

void UpgradeSystem::LevelUpdated(bool showParticals) {
    const std::int32_t level = Store().GetInt(std::to_string(no), 0);
    if (!objects.empty()) {
        ShowStage(objects[0].Get());
    }
    // Level 100 shows stages 1 to 3 and, with `showParticals`, flies the camera; level 101 shows
    // the same stages without a flight.
    for (std::size_t stage = 1; stage < thresholds.size() && level >= thresholds[stage]; ++stage) {
        if (stage < objects.size()) {
            ShowStage(objects[stage].Get());
        }
        if (level == thresholds[stage] && showParticals) {
            LookAtObj();
            break;
        }
    }
    // Checked after the loop, since AtLastStage reads the models' active state, not the level.
    if (ParkController* controller = ParkController::Running(); controller && AtLastStage()) {
        controller->DisableUpgradeBar();
    }
}

void UpgradeSystem::LookAtObj() {
    if (ParkController* controller = ParkController::Of(GetScene())) {
        controller->LookAtEnclosure(no);
    }
}

} // namespace parkhaven
