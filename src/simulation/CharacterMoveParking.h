// A visitor's walks on the walkable mesh between its car and the paths: from a new car to the
// first waypoint of the "Parking Entry" path, and at the end of its visit back to the car, which
// then drives away and frees its parking place.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {
class NavAgent;
}

namespace parkhaven {

class CharacterMoveParking final : public engine::BehaviourOf<CharacterMoveParking> {
public:
    engine::Ref<engine::Object> point; // where the visitor walks
    engine::NavAgent* agent = nullptr;
    bool haveCar = false;
    bool isBacking = false;
    std::int32_t parkingStandNo = 0; // the place of the visitor's car
    // The car and the layout it parked in, kept from the moment it let the visitor out: a parking
    // level bought meanwhile may change the layout in force, but not where this car stands.
    engine::Ref<engine::Object> car;
    std::int32_t parkingLayout = 0;

    // The parking point where the visitor's car stands.
    engine::Object* CarPoint() const;

    void OnEnable() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& v) override { v(point, car); }
};

} // namespace parkhaven
