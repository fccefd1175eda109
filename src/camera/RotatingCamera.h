// The close-up camera: while its object is active it is the camera the park is seen through, and
// it circles the point it was put at, looking at it; given a target (an animal that walks), it
// circles the target wherever it goes.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace parkhaven {

class RotatingCamera final : public engine::BehaviourOf<RotatingCamera> {
public:
    float radius = 16.0f;
    float height = 9.0f;
    float degreesPerSecond = 20.0f;
    engine::Ref<engine::Object> target; // followed while it shows; none: the point it was put at

    void VisitRefs(engine::RefVisitor& v) override { v(target, previous); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    glm::vec3 centre{0.0f};
    float angle = 0.0f;
    engine::Ref<engine::Camera> previous; // the camera that was the main one
};

} // namespace parkhaven
