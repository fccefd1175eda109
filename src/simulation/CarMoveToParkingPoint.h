// A car's stay at the parking lot: it asks for a place where its entry road ends (and pays the
// fee the moment one is granted) or is turned away, drives the lot's way into its place, parks,
// lets out its visitor a second later, and when the visitor is back backs out and drives the way
// out to the "Parking Exit" road. Each way is driven only once the lot has given it to the car
// (ParkingLot), so the car waits where it stands until nothing is in its way.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "simulation/ParkingLot.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace parkhaven {

class ParkController;

class CarMoveToParkingPoint final : public engine::BehaviourOf<CarMoveToParkingPoint> {
public:
    engine::Ref<engine::Object> parkingPoint; // "Parking Points"
    std::int32_t point = 0;                   // the car's place
    std::int32_t path = 0;                    // the layout it parks in
    ParkController* gameManager = nullptr;
    engine::Ref<engine::Object> character; // the visitor template
    bool exit = false;
    engine::Ref<engine::Object> angry;
    std::int32_t parkingLevel = 0;
    std::int32_t t = 0; // the capacity at that level
    // Whether the car holds a place (for dumps and checks): from the grant until it has backed out
    // of it.
    bool parked = false;

    // The parking layout index and the capacity at a parking level.
    static std::int32_t LayoutIndex(std::int32_t level);
    static std::int32_t Capacity(std::int32_t level);

    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& v) override { v(parkingPoint, character, angry); }

    // The request for a place, once, as the car reaches the end of its entry road.
    void Request();
    void CreateCharacter();
    std::int32_t FindStopPoint(const std::vector<std::int32_t>& arr) const;
    engine::Sequence wait();
    // The visitor is back: out of the place and off to the "Parking Exit" road.
    void Leave();

    // Whether the car is waiting for its way (it stands where it is) and whether it is on one.
    bool Waiting() const { return phase == Phase::Waiting; }
    bool Driving() const { return phase == Phase::Driving; }
    // Whether it is backing out of its place (it faces away from where it goes).
    bool Backing() const { return phase == Phase::Driving && route && route->Backwards(leg); }

    // What a car does: driving in on its road, driving to the place it was given, parked, leaving
    // (in, or backing out of, its place), on the lot's way out, on the road out, or turned away
    // (the lot was full). The dumps show its name.
    enum class State : std::uint8_t {
        DrivingIn,
        DrivingToPlace,
        Parked,
        Leaving,
        DrivingOut,
        OnExitRoad,
        TurnedAway
    };
    static std::string_view StateName(State state);
    State CurrentState() const;
    std::string_view StateName() const { return StateName(CurrentState()); }

private:
    enum class Phase { None, Waiting, Driving, Done };
    enum class Trip { In, Out, Away };

    engine::Object* Point() const;
    void SetOff(Trip trip, std::vector<ParkingLot::RoutePtr> routes);
    void NextRoute();
    void Drive(float dt);
    void Arrived();
    void FreePlace();
    void OnTheRoad(const char* name, bool noParking);

    engine::Ref<ParkingLot> lotRef;
    bool requested = false;
    bool arrived = false;
    bool turnedAway = false;
    Phase phase = Phase::None;
    Trip going = Trip::In;
    std::vector<ParkingLot::RoutePtr> trip; // the routes still to drive, this one first
    ParkingLot::RoutePtr route;
    float along = 0.0f;    // distance driven along the route
    float speedNow = 0.0f; // world units a second
    std::size_t leg = 0;
    std::size_t hint = 0; // where on the leg's curve the car was last
    double retryAt = 0.0; // game time of the next try for a way
};

} // namespace parkhaven
