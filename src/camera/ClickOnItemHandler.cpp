/*
 * Stores the pointer at the press and measures how far it has travelled at the release, handing
 * the item's number to the running park controller for a tap.
 */
#include "camera/ClickOnItemHandler.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "park/ParkController.h"

#include <glm/geometric.hpp>

namespace parkhaven {

namespace {
glm::vec3 Pointer(const engine::Input& input) {
    const glm::vec2 p = input.PointerPosition();
    return {p.x, p.y, 0.0f};
}
} // namespace

void ClickOnItemHandler::OnPointerDown() {
    clickPosition = Pointer(GetInput());
}

void ClickOnItemHandler::OnPointerUp() {
    // A release 2 pixels right and 2 up is about 2.83 away and passes; 3 right is exactly 3 and
    // stops here.
    if (glm::distance(clickPosition, Pointer(GetInput())) >= tapDistance || ParkController::isPanelOpen) {
        return;
    }
    if (const ParkController* gm = ParkController::Of(GetScene()); gm && gm->CloseUpShown()) {
        return;
    }
    if (ParkController* running = ParkController::Running()) {
        running->OnClickitem(no);
    }
}

} // namespace parkhaven
