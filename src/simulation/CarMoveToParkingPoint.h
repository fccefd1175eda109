// A car that drives to its parking point and lets out its visitor. The first-run tutorial car
// carries one too.
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class CarMoveToParkingPoint final : public engine::BehaviourOf<CarMoveToParkingPoint> {
public:
    // Lets out the car's visitor. Does nothing until the cars are built.
    void CreateCharacter() {}
};

} // namespace parkhaven
