/*
 * Chases a point given in screen space: each physics step converts it to a world position through
 * the main camera and moves the object toward that by a limited distance. No target is kept
 * between steps, so a moving point or camera is followed.
 */
#include "simulation/MoveTowards.h"

#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasLayout.h"

namespace parkhaven {

void MoveTowards::FixedUpdate() {
    const engine::Object* screenPoint = point.Get();
    const engine::Camera* camera = engine::CameraMath::Main(GetScene());
    if (!screenPoint || !camera) {
        return;
    }
    const glm::vec2 screen = GetInput().ScreenSize();
    glm::vec3 q = screenPoint->WorldPosition();
    if (const auto placement = engine::CanvasLayout::Place(*screenPoint, screen)) {
        // A widget: where it shows on the screen, at the depth its z gives.
        const engine::Rect r = placement->ScreenBounds();
        q = {r.x + r.width * 0.5f, r.y + r.height * 0.5f, screenPoint->transform.position.z};
    }
    q.z += extraDepth;
    const glm::vec3 w = engine::CameraMath::ScreenToWorldPoint(*camera, screen, q);
    engine::Object* self = GetObject();
    const glm::vec3 at = self->WorldPosition();
    const glm::vec3 way = w - at;
    const float distance = glm::length(way);
    // With `time` 2 and 8 units to go, the object covers 2 / 8 of `way`; within 2 units it lands
    // exactly on `w`, without overshooting.
    self->SetWorldPosition(distance <= time || distance == 0.0f ? w : at + way * (time / distance));
}

} // namespace parkhaven
