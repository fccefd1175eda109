#include "camera/PinchZoom.h"

#include "camera/CameraSlider.h"
#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

namespace parkhaven {

namespace {

// Where the ray through a screen point meets the ground; nothing when it never does (a point
// above the horizon).
std::optional<glm::vec3> GroundPoint(const engine::Camera& camera, glm::vec2 screen, glm::vec2 point,
                                     float height) {
    const engine::Ray ray = engine::CameraMath::ScreenPointToRay(camera, screen, point);
    if (std::abs(ray.direction.y) < 1e-4f) {
        return std::nullopt;
    }
    const float t = (height - ray.origin.y) / ray.direction.y;
    if (t <= 0.0f) {
        return std::nullopt;
    }
    return ray.origin + ray.direction * t;
}

} // namespace

void PinchZoom::Update() {
    const engine::Input& input = GetInput();
    engine::Camera* camera = GetObject()->GetComponent<engine::Camera>();
    // (While another camera shows the park, the close-up, this one keeps its zoom.)
    if (input.TouchCount() != 2 || !camera || !camera->isMain) {
        return;
    }
    const engine::Touch& a = input.GetTouch(0);
    const engine::Touch& b = input.GetTouch(1);
    if (a.beganOverUi || b.beganOverUi) {
        return; // a finger on the user interface (a panel, the dim behind one) zooms no park
    }
    const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    const float now = glm::length(a.position - b.position);
    const float difference = before - now; // fingers coming together zoom out
    if (difference == 0.0f) {
        return;
    }
    // The first finger rests: the ground under it stays under it.
    const glm::vec2 screen = input.ScreenSize();
    const std::optional<glm::vec3> held = a.deltaPosition == glm::vec2(0.0f)
                                              ? GroundPoint(*camera, screen, a.position, groundHeight)
                                              : std::nullopt;

    if (camera->orthographic) {
        camera->orthographicSize =
            std::max(camera->orthographicSize + difference * orthoZoomSpeed, minOrthographicSize);
    } else {
        camera->fieldOfView = std::clamp(camera->fieldOfView + difference * perspectiveZoomSpeed,
                                         minFieldOfView, maxFieldOfView);
    }

    if (held) {
        if (const std::optional<glm::vec3> moved = GroundPoint(*camera, screen, a.position, groundHeight)) {
            // A level move brings the ground point back under the finger; it takes the camera no
            // further out of the box it pans in than it was (a fly-to may leave it outside).
            engine::Object& object = *GetObject();
            const glm::vec3 from = object.WorldPosition();
            glm::vec3 to = from + glm::vec3(held->x - moved->x, 0.0f, held->z - moved->z);
            to.x =
                std::clamp(to.x, std::min(CameraSlider::minX, from.x), std::max(CameraSlider::maxX, from.x));
            to.z =
                std::clamp(to.z, std::min(CameraSlider::minZ, from.z), std::max(CameraSlider::maxZ, from.z));
            object.SetWorldPosition(to);
        }
    }
}

} // namespace parkhaven
