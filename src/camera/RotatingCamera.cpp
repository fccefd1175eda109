#include "camera/RotatingCamera.h"

#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/time/Clock.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace parkhaven {

void RotatingCamera::OnEnable() {
    centre = GetObject()->WorldPosition();
    angle = 0.0f;
    previous.clear();
    TakeTheView();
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
    for (const engine::Ref<engine::Camera>& camera : previous) {
        if (engine::Camera* main = camera.Get()) {
            main->isMain = true;
        }
    }
    previous.clear();
    GetObject()->SetWorldPosition(centre);
    for (const engine::Ref<engine::Object>& control : hidden) {
        if (engine::Object* o = control.Get()) {
            o->SetActive(true);
        }
    }
    hidden.clear();
}

void RotatingCamera::TakeTheView() {
    auto* own = GetObject()->GetComponent<engine::Camera>();
    if (!own) {
        return;
    }
    own->isMain = true;
    // Another camera marked main that comes first in the scene would be the one seen.
    for (engine::Camera* main = engine::CameraMath::Main(GetScene()); main && main != own && main->isMain;
         main = engine::CameraMath::Main(GetScene())) {
        previous.emplace_back(main);
        main->isMain = false;
    }
}

void RotatingCamera::Update() {
    // A camera shown while the close-up shows (the first run's car camera, which comes before
    // the others) would take the view from under "Back to the park".
    TakeTheView();
    if (const engine::Object* followed = target.Get(); followed && followed->ActiveInHierarchy()) {
        centre = followed->WorldPosition();
    }
    angle += degreesPerSecond * static_cast<float>(Time().DeltaTime());
    const float a = glm::radians(angle);
    const glm::vec3 at = centre + glm::vec3(radius * std::cos(a), height, radius * std::sin(a));
    GetObject()->SetWorldPosition(at);
    GetObject()->SetWorldRotation(engine::CameraMath::LookRotation(centre - at));
}

} // namespace parkhaven
