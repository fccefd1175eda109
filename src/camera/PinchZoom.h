// Two-finger zoom of the camera on its own object: field of view for a perspective camera,
// orthographic size for an orthographic one.
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class PinchZoom final : public engine::BehaviourOf<PinchZoom> {
public:
    float perspectiveZoomSpeed = 0.5f; // degrees of field of view per pixel of finger distance
    float orthoZoomSpeed = 0.5f;       // orthographic size per pixel of finger distance

    static constexpr float minFieldOfView = 30.0f, maxFieldOfView = 60.0f;
    static constexpr float minOrthographicSize = 0.1f;

    void Update() override;
};

} // namespace parkhaven
