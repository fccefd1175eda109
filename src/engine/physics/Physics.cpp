#include "engine/physics/Physics.h"

#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <glm/glm.hpp>

namespace engine {

bool Physics::Raycast(const BoxCollider& collider, const Ray& given, RaycastHit& hit, float maxDistance) {
    const float length = glm::length(given.direction);
    if (length <= 0.0f) {
        return false;
    }
    const Ray ray{given.origin, given.direction / length};
    Object* object = collider.GetObject();
    if (!object) {
        return false;
    }
    // Into the box's own space, where it is axis aligned; the ray's parameter stays the world
    // distance because the direction is carried over unnormalised.
    const glm::mat4 world = object->WorldMatrix();
    // A ray that passes wide of the sphere round the box misses it: most of the park's colliders
    // are told so without the inverse below. The sphere is generous (its radius the sum of the
    // half sides' lengths, a little more for rounding), so nothing it lets go would have been hit.
    {
        const glm::vec3 half = glm::abs(collider.size) * 0.5f;
        const glm::vec3 centre(world * glm::vec4(collider.center, 1.0f));
        const float radius =
            (half.x * glm::length(glm::vec3(world[0])) + half.y * glm::length(glm::vec3(world[1])) +
             half.z * glm::length(glm::vec3(world[2]))) *
                1.001f +
            1e-4f;
        const glm::vec3 toCentre = centre - ray.origin;
        const float along = glm::dot(toCentre, ray.direction);
        // The miss's square from what lies across the ray itself: the difference of the squares
        // of the distance and of `along` loses all its digits for a small box far off.
        const glm::vec3 aside = toCentre - ray.direction * along;
        const float across = glm::dot(aside, aside);
        if (across > radius * radius * 1.001f || along < -radius || along - radius > maxDistance) {
            return false;
        }
    }
    const glm::mat4 toLocal = glm::inverse(world);
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f)) - collider.center;
    const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 half = glm::abs(collider.size) * 0.5f;

    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < -half[axis] || origin[axis] > half[axis]) {
                return false; // parallel to this pair of faces and outside them
            }
            continue;
        }
        float t0 = (-half[axis] - origin[axis]) / direction[axis];
        float t1 = (half[axis] - origin[axis]) / direction[axis];
        float sign = -1.0f; // entering through the face on the negative side
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) {
            return false;
        }
    }
    if (tFar < 0.0f) {
        return false; // the box lies behind the ray
    }
    const float distance = std::max(tNear, 0.0f);
    if (distance > maxDistance) {
        return false;
    }
    hit.object = object;
    hit.collider = const_cast<BoxCollider*>(&collider);
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    glm::vec3 localNormal(0.0f);
    if (tNear >= 0.0f && nearAxis >= 0) {
        localNormal[nearAxis] = nearSign;
    } else {
        localNormal = -ray.direction; // started inside: no face was crossed
    }
    const glm::vec3 worldNormal = tNear >= 0.0f && nearAxis >= 0
                                      ? glm::vec3(glm::transpose(toLocal) * glm::vec4(localNormal, 0.0f))
                                      : localNormal;
    hit.normal = glm::normalize(worldNormal);
    return true;
}

bool Physics::Raycast(const Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance) {
    RaycastHit best;
    bool found = false;
    // The colliders of the active objects in the order of a walk from the roots, as the scene
    // keeps them: the nearest hit wins, the first one found on a tie.
    for (BoxCollider* collider : scene.ActiveComponents<BoxCollider>()) {
        RaycastHit one;
        if (collider->enabled && Physics::Raycast(*collider, ray, one, maxDistance) &&
            (!found || one.distance < best.distance)) {
            best = one;
            found = true;
        }
    }
    if (found) {
        hit = best;
    }
    return found;
}

} // namespace engine
