// The park's camera rig and tap targets: the main camera with its pan, pinch and fly-to, and the
// collider and tap handler that make an item of the park open its panel.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {
class Object;
}

namespace parkhaven::content {

class Builder;

// Where the park's camera starts and how it sees what it flies to.
struct CameraRig {
    glm::vec3 position{0.0f, 90.0f, -110.0f};
    glm::vec3 lookingAt{0.0f, 0.0f, -10.0f};
    float fieldOfView = 50.0f;
    // Added to a fly-to target's position: behind and above it, at a height inside the pan box,
    // so that the first drag after a flight does not jump.
    glm::vec3 flyToOffset{0.0f, 85.0f, -85.0f};
};

// The main camera, named "Main Camera", with CameraSlider, PinchZoom and LookAtObjects (idle).
engine::Object* BuildCamera(Builder& b, const CameraRig& rig = {});

// Makes `item` tappable as item number `no`: a box collider of `size` around `centre` (in the
// item's own space) and a ClickOnItemHandler.
void AddTapTarget(engine::Object& item, std::int32_t no, glm::vec3 size, glm::vec3 centre = glm::vec3(0.0f));

} // namespace parkhaven::content
