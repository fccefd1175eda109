// Which way a walker faces on the ground (its forward, -Z, turned about +Y), turned towards where
// it goes at a limited rate. Kept as a unit vector: walkers turn every frame, and this needs no
// trigonometry beyond a cached sine and cosine of the turn step.
#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Heading {
public:
    bool Known() const { return known; }
    void Forget() { known = false; }
    // Takes the facing of `rotation` (a world rotation) as where the walker faces now.
    void From(const glm::quat& rotation) {
        const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
        const glm::vec2 flat(forward.x, forward.z);
        const float length = glm::length(flat);
        facing = length > 1e-6f ? flat / length : glm::vec2(0.0f, -1.0f);
        known = true;
    }
    // Turns towards `direction` (x, z; any length above zero) by at most `degreesPerSecond` × `dt`
    // (0 degrees per second: at once).
    void TurnTowards(glm::vec2 direction, float degreesPerSecond, float dt) {
        const float length = glm::length(direction);
        if (length < 1e-6f) {
            return;
        }
        const glm::vec2 target = direction / length;
        if (!known || degreesPerSecond <= 0.0f) {
            facing = target;
            known = true;
            return;
        }
        const float most = glm::radians(degreesPerSecond) * dt;
        if (most != cachedStep) {
            cachedStep = most;
            cachedCos = std::cos(most);
            cachedSin = std::sin(most);
        }
        if (glm::dot(facing, target) >= cachedCos) {
            facing = target;
            return;
        }
        // Rotate by the step, to the side the target lies on.
        const float side = facing.x * target.y - facing.y * target.x >= 0.0f ? 1.0f : -1.0f;
        const float s = side * cachedSin;
        facing = glm::normalize(
            glm::vec2(facing.x * cachedCos - facing.y * s, facing.x * s + facing.y * cachedCos));
    }
    // The world rotation that faces this way.
    glm::quat Rotation() const {
        // Yaw t turns -Z to (-sin t, -cos t): cos t = -facing.z, sin t = -facing.x; half angles.
        const float c = -facing.y;
        const float halfCos = std::sqrt(std::max(0.0f, (1.0f + c) * 0.5f));
        const float halfSin = std::sqrt(std::max(0.0f, (1.0f - c) * 0.5f)) * (facing.x > 0.0f ? -1.0f : 1.0f);
        return {halfCos, 0.0f, halfSin, 0.0f};
    }
    glm::vec2 Facing() const { return facing; }

private:
    glm::vec2 facing{0.0f, -1.0f};
    bool known = false;
    float cachedStep = -1.0f;
    float cachedCos = 1.0f;
    float cachedSin = 0.0f;
};

} // namespace engine
