#include "camera/CameraSlider.h"

#include "engine/input/Input.h"
#include "engine/render/Shape.h"
#include "engine/scene/Object.h"
#include "park/ParkController.h"

#include <glm/gtc/quaternion.hpp>

#include <tuple>

namespace parkhaven {

void CameraSlider::Update() {
    const engine::Input& input = GetInput();
    if (ParkController::isPanelOpen || input.TouchCount() == 0) {
        return;
    }
    // While another camera shows the park (the close-up), this one stays where the player left it.
    if (const auto* own = GetObject()->GetComponent<engine::Camera>(); own && !own->isMain) {
        return;
    }
    const engine::Touch& touch = input.GetTouch(0);
    // A finger that went down on the user interface (a panel, the dim behind one) drags no park.
    if (touch.phase != engine::TouchPhase::Moved || touch.beganOverUi) {
        return;
    }
    touchDeltaPosition = {touch.deltaPosition.x, touch.deltaPosition.y, 0.0f};

    // Along the camera's own right, up and forward axes (it looks along its local -Z): the
    // finger's vertical travel moves it up and forward by the same amount, which for a camera
    // pitched 45 degrees down is a level move.
    engine::Object& camera = *GetObject();
    const glm::quat rotation = camera.WorldRotation();
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
    const float dx = touchDeltaPosition.x;
    const float dy = touchDeltaPosition.y;
    glm::vec3 position =
        camera.WorldPosition() + right * (-speed * dx) + up * (-speed * dy) + forward * (-speed * dy);
    camera.SetWorldPosition(position);

    // Axis by axis (x, z, then y), each written back only when it lies outside its range.
    const std::tuple<glm::length_t, float, float> ranges[] = {
        {0, minX, maxX}, {2, minZ, maxZ}, {1, minY, maxY}};
    for (const auto& [axis, low, high] : ranges) {
        position = camera.WorldPosition();
        if (position[axis] < low || position[axis] > high) {
            position[axis] = position[axis] < low ? low : high;
            camera.SetWorldPosition(position);
        }
    }
}

} // namespace parkhaven
