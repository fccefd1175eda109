// The close-up camera: while its object is active it is the camera the park is seen through, and
// it circles the point it was put at, looking at it; given a target (an animal that walks), it
// circles the target wherever it goes. The park's controls that act on the park's own view (Home)
// make no sense in the close-up: they are hidden while it shows.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>
#include <vector>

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
    // Hidden while the close-up shows; those that showed before come back when it goes.
    std::vector<engine::Ref<engine::Object>> parkControls;

    void VisitRefs(engine::RefVisitor& v) override { v(target, previous, parkControls, hidden); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    glm::vec3 centre{0.0f};
    float angle = 0.0f;
    // Takes the view from the camera that is the main one now (shown before it, or since), to
    // hand it back when the close-up goes.
    void TakeTheView();

    // The cameras that were the main one while it showed (the park's; a camera shown after it,
    // as the first run's car camera).
    std::vector<engine::Ref<engine::Camera>> previous;
    std::vector<engine::Ref<engine::Object>> hidden; // the park's controls this close-up hid
};

} // namespace parkhaven
