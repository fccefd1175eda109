#include "camera/ClickOnItemHandler.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "park/ParkController.h"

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
    if (glm::distance(clickPosition, Pointer(GetEngine())) >= tapDistance || ParkController::isPanelOpen) {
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
