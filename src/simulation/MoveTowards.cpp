#include "simulation/MoveTowards.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/scene/Object.h"

namespace parkhaven {

void MoveTowards::FixedUpdate() {
    const engine::Object* screenPoint = point.Get();
    const engine::Camera* camera = engine::CameraMath::Main(GetScene());
    if (!screenPoint || !camera) {
        return;
    }
    const glm::vec3 q = screenPoint->WorldPosition() + glm::vec3(0.0f, 0.0f, extraDepth);
    const glm::vec3 w =
        engine::CameraMath::ScreenToWorldPoint(*camera, GetEngine().GetInput().ScreenSize(), q);
    engine::Object* self = GetObject();
    const glm::vec3 at = self->WorldPosition();
    const glm::vec3 way = w - at;
    const float distance = glm::length(way);
    self->SetWorldPosition(distance <= time || distance == 0.0f ? w : at + way * (time / distance));
}

} // namespace parkhaven
