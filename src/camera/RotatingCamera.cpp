#include "camera/RotatingCamera.h"

#include "engine/Engine.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace parkhaven {

void RotatingCamera::OnEnable() {
    centre = GetObject()->WorldPosition();
    angle = 0.0f;
    auto* own = GetObject()->GetComponent<engine::Camera>();
    engine::Camera* main = engine::CameraMath::Main(GetScene());
    if (own && main && main != own) {
        previous = main;
        main->isMain = false;
    }
    if (own) {
        own->isMain = true;
    }
    hidden.clear();
    for (const engine::Ref<engine::Object>& control : parkControls) {
        if (engine::Object* o = control.Get(); o && o->ActiveSelf()) {
            o->SetActive(false);
            hidden.push_back(control);
        }
    }
}

void RotatingCamera::OnDisable() {
    if (auto* own = GetObject()->GetComponent<engine::Camera>()) {
        own->isMain = false;
    }
    if (engine::Camera* main = previous.Get()) {
        main->isMain = true;
    }
    previous = engine::Ref<engine::Camera>();
    GetObject()->SetWorldPosition(centre);
    for (const engine::Ref<engine::Object>& control : hidden) {
        if (engine::Object* o = control.Get()) {
            o->SetActive(true);
        }
    }
    hidden.clear();
}

void RotatingCamera::Update() {
    if (const engine::Object* followed = target.Get(); followed && followed->ActiveInHierarchy()) {
        centre = followed->WorldPosition();
    }
    angle += degreesPerSecond * static_cast<float>(GetEngine().Time().DeltaTime());
    const float a = glm::radians(angle);
    const glm::vec3 at = centre + glm::vec3(radius * std::cos(a), height, radius * std::sin(a));
    GetObject()->SetWorldPosition(at);
    GetObject()->SetWorldRotation(engine::CameraMath::LookRotation(centre - at));
}

} // namespace parkhaven
