// Ray casts against the box colliders of a scene: the nearest enabled collider of an active
// object that a ray meets within a distance.
#pragma once

#include "engine/physics/Ray.h"

#include <limits>

namespace engine {

class Scene;
class Object;
class BoxCollider;

struct RaycastHit {
    Object* object = nullptr;
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // the face's outward normal in world space
    float distance = 0.0f;  // from the ray's origin, in world units
};

class Physics {
public:
    // The nearest collider `ray` meets within `maxDistance`; false (and `hit` untouched) when
    // none. A ray that starts inside a box hits it at distance 0.
    static bool Raycast(const Scene& scene, const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity());
    // The ray against one collider, ignoring whether it or its object is enabled.
    static bool Raycast(const BoxCollider& collider, const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity());
};

} // namespace engine
