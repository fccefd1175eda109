// The helicopter's two flights, played when the game restarts the helicopter's animations: "0"
// flies it from where it is to its landing pad and tells the propellers to stop there; "1" lifts
// it off to `away` and puts it away at the end.
#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace parkhaven {

class HelicopterFlight final : public engine::BehaviourOf<HelicopterFlight> {
public:
    glm::vec3 landing{0.0f}; // world positions
    glm::vec3 away{0.0f};

    void Update() override;

private:
    double seenArrival = -1.0, seenDeparture = -1.0; // the restarts already followed
    glm::vec3 from{0.0f};
    bool landed = false;
};

} // namespace parkhaven
