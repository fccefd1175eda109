// Who is in the park now: every visitor and car with what it does, and the places they hold. For
// the state dump and for checks that the shared slot lists agree with the walkers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
class Object;
} // namespace engine

namespace parkhaven {

class TrafficCensus {
public:
    struct Visitor {
        engine::Object* object;
        std::string state;
        double arrivedAt;          // -1 for one made this frame, not yet started
        std::int32_t counter;      // the ticket counter it chose
        std::int32_t ticketPlace;  // the ticket place it holds in the counter's list, or -1
        std::int32_t enclosure;    // 0-based
        std::int32_t viewingPlace; // the viewing place it holds, or -1
        bool byCar;
        std::int32_t parkingPlace; // its car's place, or -1
    };
    struct Car {
        engine::Object* object;
        std::string state;
        double arrivedAt;
        std::int32_t parkingPlace; // the place it holds, or -1
    };

    // Counts the walkers of `scene`: its root objects and the cars parked under "Parking Points".
    static TrafficCensus Of(const engine::Scene& scene);

    std::vector<Visitor> visitors;
    std::vector<Car> cars;

    std::map<std::string, int> VisitorsByState() const;
    std::map<std::string, int> CarsByState() const;
};

} // namespace parkhaven
