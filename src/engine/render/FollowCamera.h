// A camera behaviour that follows `target` smoothly: its object eases towards the target's
// position plus `offset` and turns to look at the target.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>

namespace engine {

class FollowCamera final : public BehaviourOf<FollowCamera> {
public:
    Ref<Object> target;
    glm::vec3 offset{0.0f, 14.0f, 18.0f}; // from the target to the camera, in world space
    float smoothTime = 0.35f;             // seconds in which about two thirds of the gap closes
    bool snapOnEnable = true;             // start at the target instead of sweeping in

    // Puts the camera at its place behind the target at once.
    void Snap();

    void VisitRefs(RefVisitor& v) override { v(target); }
    void OnEnable() override;
    void Update() override;
};

} // namespace engine
