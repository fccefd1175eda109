/*
 * Turns an enclosure's stored level into the stage models on show. Start and later level changes
 * both go through LevelUpdated, which reads the level from the store, shows the stages reached and
 * can hand over to LookAtObj for the camera flight.
 */
#include "upgrades/UpgradeSystem.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameManager.h"

#include <string>

namespace parkhaven {

void UpgradeSystem::Start() {
    LevelUpdated(false);
}

bool UpgradeSystem::AtLastStage() const {
    const engine::Object* last = objects.empty() ? nullptr : objects.back().Get();
    return last && last->ActiveSelf();
}

void UpgradeSystem::LevelUpdated(bool showParticals) {
    const std::int32_t level = GetEngine().Store().GetInt(std::to_string(no), 0);
    if (!objects.empty()) {
        GameManager::ShowStage(objects[0].Get());
    }
    // Level 60 passes 25 and 50 and stops at 100, so stages 1 and 2 show; the ascending thresholds
    // let the first miss end the loop.
    for (std::size_t stage = 1; stage < thresholds.size() && level >= thresholds[stage]; ++stage) {
        if (stage < objects.size()) {
            GameManager::ShowStage(objects[stage].Get());
        }
        if (level == thresholds[stage] && showParticals) {
            LookAtObj();
            break;
        }
    }
    if (AtLastStage() && GameManager::_instance) {
        GameManager::_instance->DisableUpgradeBar();
    }
}

void UpgradeSystem::LookAtObj() {
    engine::Object* controller = GetScene().Find("GameManager");
    GameManager* gm = controller ? controller->GetComponent<GameManager>() : nullptr;
    if (!gm) {
        return;
    }
    // Numbers start at 1 and animals at index 0: no 1 looks at animals[0], and 0 must not reach
    // the index.
    if (no < 1 || static_cast<std::size_t>(no) > gm->animals.size()) {
        engine::Log::Warning("Stage set " + std::to_string(no) + " has no enclosure group to look at");
    } else if (engine::Object* group = gm->animals[no - 1].Get()) {
        gm->FlyCameraTo(group->Child(0));
    }
    GameManager::isPanelOpen = false;
    if (engine::Object* panel = gm->upgradePanel.Get()) {
        panel->SetActive(false);
    }
}

} // namespace parkhaven
