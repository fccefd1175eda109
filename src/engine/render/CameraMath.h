// Camera geometry: view and projection matrices of a camera for a screen size, and the ways
// between screen points and the world. Screen points are in pixels from the bottom-left corner.
//
// A camera (and a directional light) looks along its object's local -Z axis with +Y up; use
// LookRotation to aim one.
#pragma once

#include "engine/physics/Ray.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Camera;
class Object;
class Scene;

class CameraMath {
public:
    // The main camera: the first one marked main on an active object (depth first), else the
    // first camera on an active object; nullptr when the scene has none. Cheap enough for every
    // physics step: the scene keeps its cameras (Scene::FirstActiveComponent).
    static Camera* Main(const Scene& scene);

    // The rotation that turns an object's forward (-Z) to `forward`, with its up towards `up`.
    static glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});
    // The direction an object looks along, in world space.
    static glm::vec3 Forward(const Object& object);

    static glm::mat4 View(const Camera& camera);
    static glm::mat4 Projection(const Camera& camera, glm::vec2 screen);
    static glm::mat4 ViewProjection(const Camera& camera, glm::vec2 screen) {
        return Projection(camera, screen) * View(camera);
    }

    // A world point on the screen: x and y in pixels, z the distance in front of the camera
    // along its forward axis (negative: behind it).
    static glm::vec3 WorldToScreenPoint(const Camera& camera, glm::vec2 screen, glm::vec3 world);
    // The world point under screen point (x, y) at distance z in front of the camera.
    static glm::vec3 ScreenToWorldPoint(const Camera& camera, glm::vec2 screen, glm::vec3 point);
    // The ray from the camera through a screen point: from the eye for a perspective camera,
    // from the near plane straight ahead for an orthographic one.
    static Ray ScreenPointToRay(const Camera& camera, glm::vec2 screen, glm::vec2 point);
};

} // namespace engine
