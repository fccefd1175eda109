/*
 * Takes a snapshot of the walkers by going through the scene and adding a row for each visitor or
 * car it finds. Of decides which objects to look at, Count tells visitors from cars by their
 * components and copies out their state, and the tallies by state are made later from the rows
 * alone. The rows keep plain pointers to the scene's objects, so a census is good only while those
 * objects live.
 */
#include "simulation/TrafficCensus.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/CarMovementHandler.h"
#include "simulation/CharacterMoveParking.h"
#include "simulation/CharacterMovementHandler.h"

namespace parkhaven {

namespace {

void Count(const engine::Object& o, TrafficCensus& census) {
    // A destroyed object that the scene still lists is left out.
    if (o.IsDestroyed()) {
        return;
    }
    if (auto* walk = o.GetComponent<CharacterMovementHandler>()) {
        auto* parking = o.GetComponent<CharacterMoveParking>();
        const CharacterMovementHandler::State state = walk->CurrentState();
        const bool atCounter = state == CharacterMovementHandler::State::AtCounter;
        const bool queuing = state == CharacterMovementHandler::State::Queuing;
        // A place number is copied only while the place is held: ticketStopPoint when queuing or
        // at the counter, stopPoint when holdsViewingPlace is set. Otherwise the row gets -1, so a
        // number left from earlier is not taken for an occupied place.
        census.visitors.push_back(
            {const_cast<engine::Object*>(&o), std::string(CharacterMovementHandler::StateName(state)),
             walk->arrivedAt, walk->entryPath, queuing || atCounter ? walk->ticketStopPoint : -1,
             walk->currentAnimal, walk->holdsViewingPlace ? walk->stopPoint : -1, parking && parking->haveCar,
             parking && parking->haveCar ? parking->parkingStandNo : -1});
    }
    if (auto* stay = o.GetComponent<CarMoveToParkingPoint>()) {
        // Stays -1 for a car that has no CarMovementHandler to ask.
        double arrived = -1.0;
        if (auto* roads = o.GetComponent<CarMovementHandler>()) {
            arrived = roads->arrivedAt;
        }
        census.cars.push_back({const_cast<engine::Object*>(&o), std::string(stay->StateName()), arrived,
                               stay->parked ? stay->point : -1});
    }
}

template <typename List>
std::map<std::string, int> ByState(const List& list) {
    std::map<std::string, int> counts;
    for (const auto& item : list) {
        // A state seen for the first time starts from 0; a state that nobody is in has no entry.
        ++counts[item.state];
    }
    return counts;
}

} // namespace

TrafficCensus TrafficCensus::Of(const engine::Scene& scene) {
    TrafficCensus census;
    // Walkers are at the scene's root, but for parked cars, which stand under their parking point.
    for (const engine::Object* root : scene.Roots()) {
        // Parked cars are three levels down: layout, point, car. The objects on the way are not
        // counted themselves.
        if (root->Name() == "Parking Points") {
            for (const engine::Object* layout : root->Children()) {
                for (const engine::Object* point : layout->Children()) {
                    for (const engine::Object* car : point->Children()) {
                        Count(*car, census);
                    }
                }
            }
        } else {
            Count(*root, census);
        }
    }
    return census;
}

std::map<std::string, int> TrafficCensus::VisitorsByState() const {
    return ByState(visitors);
}

std::map<std::string, int> TrafficCensus::CarsByState() const {
    return ByState(cars);
}

} // namespace parkhaven
