/*
 * Sets up the main camera with its controls, and gives park items the collider and numbered
 * handler that a tap needs.
 */
#include "content/GamePlayCamera.h"

#include "camera/CameraSlider.h"
#include "camera/ClickOnItemHandler.h"
#include "camera/LookAtObjects.h"
#include "camera/PinchZoom.h"
#include "content/Builder.h"
#include "engine/render/CameraMath.h"

namespace parkhaven::content {

engine::Object* BuildCamera(Builder& b, const CameraRig& rig) {
    engine::Object* camera = b.Node("Main Camera", nullptr, rig.position);
    // The default rig looks along (0, -90, 100), about 42 degrees below the horizontal.
    camera->transform.rotation = engine::CameraMath::LookRotation(rig.lookingAt - rig.position);
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = rig.fieldOfView;
    cam->background = {0.60f, 0.82f, 0.96f, 1.0f};
    camera->AddComponent<CameraSlider>();
    camera->AddComponent<PinchZoom>();
    auto* flyTo = camera->AddComponent<LookAtObjects>();
    flyTo->offset = rig.flyToOffset;
    // Enabling is what starts a flight, so the component waits disabled until `obj` is set;
    // enabled without a target it would only log a warning and disable itself.
    flyTo->SetEnabled(false);
    return camera;
}

void AddTapTarget(engine::Object& item, std::int32_t no, glm::vec3 size, glm::vec3 centre) {
    auto* collider = item.AddComponent<engine::BoxCollider>();
    collider->size = size;
    collider->center = centre;
    item.AddComponent<ClickOnItemHandler>()->no = no;
}

} // namespace parkhaven::content
