#include "upgrades/EliteUpdateSystem.h"

#include "engine/scene/Object.h"
#include "engine/store/KeyValueStore.h"
#include "park/ParkController.h"

namespace parkhaven {

namespace {
void CloseRowOne() {
    if (ParkController* controller = ParkController::Running()) {
        controller->DisableUpgradeBar();
    }
}
} // namespace

void EliteUpdateSystem::Start() {
    LevelUpdated(id);
}

void EliteUpdateSystem::LevelUpdated(const std::string& no) {
    const std::int32_t level = Store().GetInt(no, 0);
    if (level < 0) {
        return;
    }
    // The level's model, worked out first and shown once: a model that stays shown is never
    // switched off and on again on the way (its walkable ground and its animators stay as they
    // are). A set with fewer models keeps the last one it has on show.
    const std::size_t children = GetObject()->ChildCount();
    std::int32_t shown = -1;
    auto show = [&](std::int32_t child) {
        if (static_cast<std::size_t>(child) < children) {
            shown = child;
        }
    };
    bool closeRowOne = false;
    show(0);
    if (level >= 25) {
        show(1);
    }
    if (level >= 50) {
        show(2);
        closeRowOne = id == "102count";
    }
    if (level >= 100 && children > 3) {
        shown = 3;
    }
    if (level >= 200 && children > 4) {
        shown = 4;
        closeRowOne = true;
    }
    if (shown >= 0) {
        ActivateChild(shown);
    }
    if (closeRowOne) {
        CloseRowOne();
    }
}

void EliteUpdateSystem::ActivateChild(std::int32_t no) {
    const auto& children = GetObject()->Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->SetActive(static_cast<std::int32_t>(i) == no);
    }
}

} // namespace parkhaven
