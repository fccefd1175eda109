// Two-finger zoom of the camera on its own object: field of view for a perspective camera,
// orthographic size for an orthographic one. While the first finger rests and the second moves,
// the zoom keeps the ground under the first finger where it is on the screen (the window's
// mouse pinches rest their first finger at the pointer, so the wheel zooms about the pointer).
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class PinchZoom final : public engine::BehaviourOf<PinchZoom> {
public:
    float perspectiveZoomSpeed = 0.5f; // degrees of field of view per pixel of finger distance
    float orthoZoomSpeed = 0.5f;       // orthographic size per pixel of finger distance
    float groundHeight = 0.0f;         // the height of the ground kept under a resting finger

    static constexpr float minFieldOfView = 30.0f, maxFieldOfView = 60.0f;
    static constexpr float minOrthographicSize = 0.1f;

    void Update() override;
};

} // namespace parkhaven
