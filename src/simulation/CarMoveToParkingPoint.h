// A car's stay at the parking lot: it asks for a place (and pays the fee the moment one is
// granted) or is turned away, drives to the place on the walkable mesh, parks, lets out its
// visitor a second later, and when the visitor is back drives to the "Parking Exit" road.
#pragma once

#include "engine/nav/NavAgent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/NotCopied.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace parkhaven {

class GameManager;

class CarMoveToParkingPoint final : public engine::BehaviourOf<CarMoveToParkingPoint> {
public:
    engine::Ref<engine::Object> parkingPoint; // "Parking Points"
    std::int32_t point = 0;                   // the car's place
    std::int32_t path = 0;                    // the layout it parks in
    GameManager* gameManager = nullptr;
    engine::Ref<engine::Object> character; // the visitor template
    bool exit = false;
    engine::Ref<engine::Object> angry;
    std::int32_t parkingLevel = 0;
    std::int32_t t = 0; // the capacity at that level
    // Whether the car holds a place (for dumps and checks): from the grant until it leaves.
    bool parked = false;

    // The parking layout index and the capacity at a parking level.
    static std::int32_t LayoutIndex(std::int32_t level);
    static std::int32_t Capacity(std::int32_t level);

    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& v) override { v(parkingPoint, character, angry); }

    void CreateCharacter();
    std::int32_t FindStopPoint(const std::vector<std::int32_t>& arr) const;
    engine::Sequence wait();
    // The visitor is back: off to the "Parking Exit" road.
    void Leave();

    std::string_view StateName() const;

private:
    engine::Object* Point() const;
    // The agent on the same object (components stay for its life), found at start. A copy finds
    // its own: the original's pointer would move the original.
    engine::NotCopied<engine::NavAgent*> agent;
    bool arrived = false;
    bool turnedAway = false;
};

} // namespace parkhaven
