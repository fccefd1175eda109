// Sends a car onto an entry road every 10 seconds. Enabled by the traffic switch; until the
// cars are built it sends none.
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class CarSpawner final : public engine::BehaviourOf<CarSpawner> {
public:
    // Sends the first run's tutorial car. Does nothing until the cars are built.
    void CreateTutorialCar() {}
};

} // namespace parkhaven
