// One propeller of the offers' helicopter: it spins up while `start` is set and down while it is
// clear. When the main propeller stands still, the landed helicopter can be tapped and its landing
// marker shows; while it turns, neither.
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class HelicopterPropellersHandler final : public engine::BehaviourOf<HelicopterPropellersHandler> {
public:
    float maxSpeed = 1500.0f; // degrees a second; a whole multiple of 10
    float speed = 0.0f;
    bool start = true;
    bool isRare = false; // the tail propeller: it never drives the collider or the marker

    void Start() override;
    void Update() override;
    void Changeit() { start = !start; }
};

} // namespace parkhaven
