/*
 * Turns the change in distance between two fingers into a change of zoom on the camera setting in
 * use. No finger distance is kept between updates: the earlier one comes from each touch's own
 * delta.
 */
#include "camera/PinchZoom.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace parkhaven {

void PinchZoom::Update() {
    const engine::Input& input = GetEngine().GetInput();
    engine::Camera* camera = GetObject()->GetComponent<engine::Camera>();
    if (input.TouchCount() != 2 || !camera) {
        return;
    }
    const engine::Touch& a = input.GetTouch(0);
    const engine::Touch& b = input.GetTouch(1);
    if (a.beganOverUi || b.beganOverUi) {
        return; // a finger on the user interface (a panel, the dim behind one) zooms no park
    }
    // Fingers now 200 pixels apart that were 240 apart give a difference of 40; at speed 0.5 that
    // adds 20 degrees, so a view of 50 would reach 70 and is held at 60.
    const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    const float now = glm::length(a.position - b.position);
    const float difference = before - now; // fingers coming together zoom out

    if (camera->orthographic) {
        camera->orthographicSize =
            std::max(camera->orthographicSize + difference * orthoZoomSpeed, minOrthographicSize);
    } else {
        camera->fieldOfView = std::clamp(camera->fieldOfView + difference * perspectiveZoomSpeed,
                                         minFieldOfView, maxFieldOfView);
    }
}

} // namespace parkhaven
