/*
 * Records the pointer on press, and on release passes the item number to GameManager if the travel
 * was short and nothing blocks the tap.
 */
#include "camera/ClickOnItemHandler.h"

#include "engine/Engine.h"
#include "game/GameManager.h"

#include <glm/geometric.hpp>

namespace parkhaven {

namespace {
glm::vec3 Pointer(engine::Engine& engine) {
    const glm::vec2 p = engine.GetInput().PointerPosition();
    return {p.x, p.y, 0.0f};
}
} // namespace

void ClickOnItemHandler::OnPointerDown() {
    clickPosition = Pointer(GetEngine());
}

void ClickOnItemHandler::OnPointerUp() {
    // Straight-line distance: a travel of (2, 2) is about 2.83 and still a tap.
    if (glm::distance(clickPosition, Pointer(GetEngine())) >= tapDistance || GameManager::isPanelOpen) {
        return;
    }
    // If the object, its component or the camera is not found, the tap goes ahead.
    if (engine::Object* controller = GetScene().Find("GameManager")) {
        if (auto* gm = controller->GetComponent<GameManager>()) {
            if (engine::Object* closeUp = gm->RCam.Get(); closeUp && closeUp->ActiveInHierarchy()) {
                return;
            }
        }
    }
    if (GameManager::_instance) {
        GameManager::_instance->OnClickitem(no);
    }
}

} // namespace parkhaven
