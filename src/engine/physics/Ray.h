// A ray: a start point and a unit direction, as camera picks and ray casts use it.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f}; // of length 1

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
