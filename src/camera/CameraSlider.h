// One-finger panning of the camera object it sits on, inside a fixed box of world coordinates.
#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace parkhaven {

class CameraSlider final : public engine::BehaviourOf<CameraSlider> {
public:
    float speed = 0.1f;                 // world units of camera travel per pixel of finger travel
    glm::vec3 touchDeltaPosition{0.0f}; // the first finger's movement this frame, (dx, dy, 0)

    // The box the camera is kept in while it pans.
    static constexpr float minX = -510.0f, maxX = 350.0f;
    static constexpr float minZ = -610.0f, maxZ = 230.0f;
    static constexpr float minY = 80.0f, maxY = 94.0f;

    void Update() override;
};

} // namespace parkhaven
