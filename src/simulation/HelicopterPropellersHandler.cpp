#include "simulation/HelicopterPropellersHandler.h"

#include "engine/Engine.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"

#include <glm/gtc/quaternion.hpp>

namespace parkhaven {

void HelicopterPropellersHandler::Start() {
    speed = maxSpeed;
}

void HelicopterPropellersHandler::Update() {
    // Per frame, not per second.
    if (start && speed < maxSpeed) {
        speed += 10.0f;
    } else if (!start && speed > 0.0f) {
        speed -= 10.0f;
    }
    engine::Object* self = GetObject();
    const float dt = static_cast<float>(GetEngine().Time().DeltaTime());
    const glm::vec3 axis = isRare ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    self->transform.rotation = glm::angleAxis(glm::radians(speed * dt), axis) * self->transform.rotation;
    if (isRare) {
        return;
    }
    engine::Object* heli = self->Parent();
    engine::Object* target = heli ? heli->Child(2) : nullptr;
    auto* collider = target ? target->GetComponent<engine::BoxCollider>() : nullptr;
    engine::Object* controller = GetScene().Find("GameManager");
    GameManager* gm = controller ? controller->GetComponent<GameManager>() : nullptr;
    if (speed != 0.0f) {
        if (collider) {
            collider->enabled = false;
        }
        if (gm) {
            gm->HideHeliRewardedAdBtn();
        }
    } else {
        if (collider) {
            collider->enabled = true;
        }
        if (gm) {
            gm->ShowHeliRewardedAdBtn();
        }
    }
}

} // namespace parkhaven
