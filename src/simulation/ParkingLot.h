// The parking lot's ways and the cars on and around them. The scene gives the ways, each from one
// place where a car may wait to the next: from where each entry road's cars ask for a place to
// the lot's gate, from the gate into each place, from each place to the lot's way out, from there
// to the "Parking Exit" road, and the turn of a car sent away. Every car in the park is listed
// here. A car sets off on a way only when no other car stands on it and no other car holds a way
// that crosses what is left of it; it holds its way until it has driven it, giving back the
// stretch behind it as it goes. A car on a road keeps out of what stands or is held ahead of it.
// So no two cars ever take the same space, whatever the lot's layout did meanwhile. No car waits
// where another's way runs on from where that one waits, so two waiting cars never wait for each
// other. A car that has waited a while goes before those that asked after it: none sets off on a
// way that crosses its way while nothing stands on that way (only ways being driven keep it
// waiting), so no car waits for ever behind later ones.
#pragma once

#include "engine/paths/Path.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace parkhaven {

class ParkingLot final : public engine::BehaviourOf<ParkingLot> {
public:
    // A stretch driven one way: forwards, or backing (the car faces away from where it goes).
    struct Leg {
        std::vector<glm::vec3> points;
        bool backwards = false;
    };
    using Way = std::vector<Leg>;

    // What a car covers seen from above: a rectangle about `centre`, `half` its width and its
    // length, the length along `forward`.
    struct Footprint {
        glm::vec2 centre{0.0f};
        glm::vec2 forward{0.0f, -1.0f};
        glm::vec2 half{0.0f};
        float distance = 0.0f; // along the way it belongs to
        glm::vec4 box{0.0f};   // its bounds: min x, min z, max x, max z
    };

    // A way made ready to drive: its legs' curves and the car's footprints along it.
    class Route {
    public:
        Route(const Way& way, glm::vec2 half);
        float Length() const { return length; }
        // Where the car stands at `distance` along the route and the way it faces (x, z), and the
        // leg it is on. `hint`, kept by the caller between calls, makes nearby look-ups cheap.
        std::size_t Pose(float distance, glm::vec3& position, glm::vec2& facing) const;
        std::size_t Pose(float distance, glm::vec3& position, glm::vec2& facing, std::size_t& hint) const;
        float LegEnd(std::size_t leg) const { return legs[leg].start + legs[leg].curve.Length(); }
        bool Backwards(std::size_t leg) const { return legs[leg].backwards; }
        std::size_t LegCount() const { return legs.size(); }
        const std::vector<Footprint>& Samples() const { return samples; }
        const glm::vec4& Bounds() const { return bounds; }

    private:
        struct Stretch {
            engine::PathSpline curve;
            bool backwards;
            float start; // distance along the route
        };
        std::vector<Stretch> legs;
        float length = 0.0f;
        std::vector<Footprint> samples;
        glm::vec4 bounds{0.0f};
    };

    // Scene data.
    glm::vec2 carHalf{1.0f, 2.0f};
    std::vector<Way> approaches; // by entry road: from where its cars ask to the gate
    std::vector<Way> turnsAway;  // by entry road: from where its cars ask round to its no-parking exit
    std::vector<Way> waysIn;     // by place: from the gate into the place
    std::vector<Way> waysOut;    // by place: backing out of the place, and on to the way out
    Way exitWay;                 // from the way out to the start of "Parking Exit"
    float speed = 8.0f;          // world units a second, forwards
    float backingSpeed = 3.0f;
    float acceleration = 8.0f;
    // A car that has waited this long (seconds) for its way goes before those that asked later
    // (until then the first whose way is clear goes: the lot serves more cars so).
    float patience = 10.0f;

    // The lot of `scene` (on its "Parking Points"), or null.
    static ParkingLot* Of(const engine::Scene& scene);
    // The same for the scene of `from`, kept in `cache` once found (a look-up by name every
    // frame for every car cost more than all else the cars do).
    static ParkingLot* Of(const engine::Behaviour& from, engine::Ref<ParkingLot>& cache);

    // The routes of the ways above, made once each; null where the scene has no such way.
    using RoutePtr = std::shared_ptr<const Route>;
    RoutePtr Approach(std::int32_t entry);
    RoutePtr TurnAway(std::int32_t entry);
    RoutePtr In(std::int32_t place);
    RoutePtr Out(std::int32_t place);
    RoutePtr Exit();
    // A car's trips: from entry road `entry`'s end into `place`, out of `place` to "Parking
    // Exit", and away from entry road `entry`'s end to its no-parking exit. The routes it drives
    // one after another, waiting for each; none where the scene has none.
    std::vector<RoutePtr> TripIn(std::int32_t entry, std::int32_t place);
    std::vector<RoutePtr> TripOut(std::int32_t place);
    std::vector<RoutePtr> TripAway(std::int32_t entry);

    // The cars: each is listed from its start to its end.
    void AddCar(engine::Object& car);
    void RemoveCar(const engine::Object& car);
    // `car` stands still where it is (in its place) until it says otherwise: where it stands is
    // then not looked up again every frame.
    void StandStill(const engine::Object& car, bool still);
    std::size_t CarCount() const { return cars.size(); }
    Footprint FootprintOf(const engine::Object& car) const;

    // Gives `car` the whole of `route` when no other car stands on it, no other car's way crosses
    // it, and no car that asked before it and has waited `patience` waits for a way that crosses
    // it with nothing standing on that way; false (nothing held, `car` waits its turn) otherwise.
    bool Hold(const engine::Object& car, std::shared_ptr<const Route> route);
    std::size_t WaitingCars() const { return waiters.size(); }
    // The longest any car has waited for a way (seconds), those waiting now included.
    double LongestWait() const;
    // `car` has driven `distance` along its way: the stretch behind it is free again.
    void Passed(const engine::Object& car, float distance);
    void Release(const engine::Object& car);
    std::size_t HeldWays() const { return holds.size(); }
    // Whether `footprints` (where `car` is about to go) are clear of every other car and of the
    // ways other cars hold.
    bool Clear(const engine::Object& car, std::span<const Footprint> footprints) const;

    // Whether two footprints overlap (touching is not overlapping).
    static bool Overlap(const Footprint& a, const Footprint& b);
    // A footprint's corners.
    static std::array<glm::vec2, 4> Corners(const Footprint& f);
    // A footprint of `half` at `centre`, facing `forward` (a unit vector).
    static Footprint At(glm::vec2 centre, glm::vec2 forward, glm::vec2 half, float distance = 0.0f);

private:
    struct Held {
        engine::Ref<engine::Object> car;
        std::shared_ptr<const Route> route;
        float passed = 0.0f; // footprints before this distance are given back
    };
    void Prune();
    // Where every listed car stands: those standing still as they said (found again when one
    // starts or stops), the others once a frame (cars move only on ways they hold, which cover
    // where they go, or on roads, after every behaviour's update). `stillBounds` is round all
    // the still ones.
    struct Standing {
        const engine::Object* car; // only compared, never followed
        Footprint at;
    };
    void Refresh() const;
    bool Crosses(const Footprint& f, const engine::Object& car, const glm::vec4& near) const;

    struct Listed {
        engine::Ref<engine::Object> car;
        bool still = false;
        Footprint at; // where it stands still
    };
    std::vector<Listed> cars;
    mutable std::vector<Standing> stillCars, movingCars;
    mutable glm::vec4 stillBounds{0.0f};
    mutable bool stillChanged = true;
    mutable std::uint64_t movingFrame = UINT64_MAX;
    std::vector<Held> holds;
    // The cars that asked for a way and wait for it, with the turn they began to wait in.
    struct Waiter {
        engine::Ref<engine::Object> car;
        RoutePtr route;
        std::uint64_t turn = 0;
        double since = 0.0;                 // game time
        std::uint64_t checked = UINT64_MAX; // the frame `free` was found in
        bool free = false;                  // no car but those driving their ways stands on it
    };
    std::vector<Waiter> waiters;
    std::uint64_t nextTurn = 0;
    double longestWaited = 0.0; // by the cars that have set off
    double Now() const;
    // Whether a car other than `waiter`'s, and not driving a way it holds, stands on its way
    // (found once a frame).
    bool StoodOn(Waiter& waiter) const;
    // Whether two ways cross (found once for each two, which are kept so that their addresses
    // stay theirs).
    bool Meet(const RoutePtr& a, const RoutePtr& b);
    struct Meeting {
        bool meet;
        RoutePtr a, b;
    };
    std::map<std::pair<const Route*, const Route*>, Meeting> meetings;
    // Made when first driven, by the list they come from and the index in it.
    std::map<std::pair<int, std::int32_t>, RoutePtr> routes;
    RoutePtr Made(int list, std::int32_t index, const Way* way);
};

} // namespace parkhaven
