/*
 * Casts a ray from the main camera through the pointer and puts a copy of the splash template
 * where it hits. The copy's removal is scheduled as it is made, so no list of live splashes is
 * kept.
 */
#include "camera/WaterEffects.h"

#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace parkhaven {

void WaterEffects::OnPointerDown() {
    engine::Camera* camera = engine::CameraMath::Main(GetScene());
    engine::Object* original = waterEffect.Get();
    if (!camera || !original) {
        return;
    }
    engine::Input& input = GetInput();
    const engine::Ray ray =
        engine::CameraMath::ScreenPointToRay(*camera, input.ScreenSize(), input.PointerPosition());
    hit = {};
    if (!engine::Physics::Raycast(GetScene(), ray, hit, maxDistance)) {
        return;
    }
    engine::Object* splash = GetScene().Instantiate(*original);
    // Activated explicitly, so the template itself may be kept inactive.
    splash->SetActive(true);
    splash->transform.position = hit.point;
    GetScene().Destroy(splash, splashSeconds);
}

} // namespace parkhaven
