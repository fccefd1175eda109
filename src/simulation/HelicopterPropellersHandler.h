// One of the helicopter's two propellers: spins up to `maxSpeed` or down to a stop by 10 degrees
// per second each frame, fades its blur in above 1000, and, for the main propeller, makes the
// landed helicopter tappable and shows its button once it stands still.
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class HelicopterPropellersHandler final : public engine::BehaviourOf<HelicopterPropellersHandler> {
public:
    static constexpr float step = 10.0f;

    float maxSpeed = 1500.0f; // degrees per second
    float speed = 0.0f;
    bool start = true;
    bool isRare = false; // the tail propeller

    void Start() override;
    void Update() override;
    void Changeit() { start = !start; }
};

} // namespace parkhaven
