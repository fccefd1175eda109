// What a front end draws for an object: a simple solid in a colour, a camera, a light.
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

enum class ShapeKind { Box, Cylinder, Sphere, Cone, Capsule, Plane };

// A unit solid (1 × 1 × 1 around the object's origin) scaled by the object's transform.
class Shape final : public ComponentOf<Shape> {
public:
    Shape() = default;
    Shape(ShapeKind k, glm::vec4 c) : kind(k), color(c) {}

    ShapeKind kind = ShapeKind::Box;
    glm::vec4 color{1.0f}; // alpha below 1 draws the solid see-through
};

class Camera final : public ComponentOf<Camera> {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthographicSize = 5.0f; // half the view's height in world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 background{0.53f, 0.78f, 0.95f, 1.0f};
    bool isMain = true;
};

class DirectionalLight final : public ComponentOf<DirectionalLight> {
public:
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
};

// A box that pointer presses and ray casts hit, in the object's local space.
class BoxCollider final : public ComponentOf<BoxCollider> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool enabled = true;
};

} // namespace engine
