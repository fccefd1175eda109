/*
 * Turns a stored level into the one visible child model of its object. Start reads the level under
 * `id`, later refreshes pass a key to LevelUpdated, and ActivateChild does the switching. The last
 * stage, and stage three of one set, also close row 1 through the GameManager instance when there
 * is one.
 */
#include "upgrades/EliteUpdateSystem.h"

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameManager.h"

namespace parkhaven {

namespace {
void CloseRowOne() {
    if (GameManager::_instance) {
        GameManager::_instance->DisableUpgradeBar();
    }
}
} // namespace

void EliteUpdateSystem::Start() {
    LevelUpdated(id);
}

void EliteUpdateSystem::LevelUpdated(const std::string& no) {
    const std::int32_t level = GetEngine().Store().GetInt(no, 0);
    if (level < 0) {
        return;
    }
    // A set with fewer models keeps the last one it has on show.
    const std::size_t children = GetObject()->ChildCount();
    auto show = [&](std::int32_t child) {
        if (static_cast<std::size_t>(child) < children) {
            ActivateChild(child);
        }
    };
    // Each later call overrides the one before: with two children at level 60, show(2) is skipped
    // and child 1 stays.
    show(0);
    if (level < 25) {
        return;
    }
    show(1);
    if (level < 50) {
        return;
    }
    show(2);
    if (id == "102count") {
        CloseRowOne();
    }
    if (level < 100) {
        return;
    }
    if (children > 3) {
        ActivateChild(3);
    }
    if (level >= 200 && children > 4) {
        ActivateChild(4);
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
