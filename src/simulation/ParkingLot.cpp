/*
 * Shares out the lot's space by treating cars and ways as rectangles on the ground plane. Each way
 * is turned once into a Route: curves to drive on and sampled footprints to test against. A car
 * asks Hold until it is granted a route, reports its progress through Passed, and gives the route
 * up through Release or by being granted the next one; Clear answers for a stretch without
 * reserving it. Refresh sorts the listed cars into still and moving ones, and Hold, StoodOn and
 * Crosses read those two lists.
 */
#include "simulation/ParkingLot.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace parkhaven {

namespace {

// Footprints along a way, this far apart; each is held a little larger than the car, so that the
// car between two of them stays inside what it holds also where the way bends.
constexpr float sampleSpacing = 0.4f;
constexpr float holdMargin = 0.1f;

glm::vec2 Flat(glm::vec3 v) {
    return {v.x, v.z};
}

// The strict comparisons mean boxes that only share an edge do not meet, in line with the exact
// test in Overlap.
bool Boxes(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// Projects both rectangles onto `axis` and looks for a gap between the two intervals. Intervals
// that touch, such as 0 to 2 and 2 to 5, count as separated.
bool Separated(const std::array<glm::vec2, 4>& a, const std::array<glm::vec2, 4>& b, glm::vec2 axis) {
    float minA = glm::dot(a[0], axis);
    float maxA = minA;
    float minB = glm::dot(b[0], axis);
    float maxB = minB;
    for (std::size_t i = 1; i < 4; ++i) {
        minA = std::min(minA, glm::dot(a[i], axis));
        maxA = std::max(maxA, glm::dot(a[i], axis));
        minB = std::min(minB, glm::dot(b[i], axis));
        maxB = std::max(maxB, glm::dot(b[i], axis));
    }
    return maxA <= minB || maxB <= minA;
}

} // namespace

// Goes round the rectangle starting at a front corner. At the origin with forward (0, -1) and half
// (1, 2), `along` is (0, -2) and `side` is (1, 0), which gives (1, -2), (-1, -2), (-1, 2) and (1,
// 2).
std::array<glm::vec2, 4> ParkingLot::Corners(const Footprint& f) {
    const glm::vec2 along = f.forward * f.half.y;
    const glm::vec2 side = glm::vec2(-f.forward.y, f.forward.x) * f.half.x;
    return {f.centre + along + side, f.centre + along - side, f.centre - along - side,
            f.centre - along + side};
}

ParkingLot::Route::Route(const Way& way, glm::vec2 half) {
    for (const Leg& leg : way) {
        // A leg needs two points to make a curve. If no leg has them, the route has no legs and
        // zero length, and Pose then answers with the origin.
        if (leg.points.size() < 2) {
            continue;
        }
        legs.push_back({engine::PathSpline(leg.points), leg.backwards, length});
        length += legs.back().curve.Length();
    }
    const glm::vec2 held = half + glm::vec2(holdMargin);
    // A route 9 units long gives ceil(9 / 0.4) = 23 stretches and 24 footprints, both ends
    // included. At least one stretch is made, so the division below is defined for a route of no
    // length.
    const int count = std::max(1, static_cast<int>(std::ceil(length / sampleSpacing)));
    for (int i = 0; i <= count; ++i) {
        const float d = length * static_cast<float>(i) / static_cast<float>(count);
        glm::vec3 position;
        glm::vec2 facing;
        Pose(d, position, facing);
        const Footprint f = At(Flat(position), facing, held, d);
        samples.push_back(f);
        bounds = samples.size() == 1 ? f.box
                                     : glm::vec4(std::min(bounds.x, f.box.x), std::min(bounds.y, f.box.y),
                                                 std::max(bounds.z, f.box.z), std::max(bounds.w, f.box.w));
    }
}

std::size_t ParkingLot::Route::Pose(float distance, glm::vec3& position, glm::vec2& facing) const {
    std::size_t hint = 0;
    return Pose(distance, position, facing, hint);
}

std::size_t ParkingLot::Route::Pose(float distance, glm::vec3& position, glm::vec2& facing,
                                    std::size_t& hint) const {
    if (legs.empty()) {
        position = glm::vec3(0.0f);
        facing = {0.0f, -1.0f};
        return 0;
    }
    std::size_t leg = 0;
    // A distance exactly on a boundary belongs to the earlier leg, and one past the end stays on
    // the last leg. With legs ending at 6 and 10, distance 6 is on leg 0 and 6.1 on leg 1.
    while (leg + 1 < legs.size() && distance > legs[leg].start + legs[leg].curve.Length()) {
        ++leg;
    }
    const Stretch& s = legs[leg];
    glm::vec3 direction;
    s.curve.Evaluate(distance - s.start, hint, position, direction);
    glm::vec2 flat = Flat(direction);
    const float l = glm::length(flat);
    flat = l > 1e-6f ? flat / l : glm::vec2(0.0f, -1.0f);
    // Backing turns only the facing round; the position still advances along the curve.
    facing = s.backwards ? -flat : flat;
    return leg;
}

ParkingLot* ParkingLot::Of(const engine::Scene& scene) {
    engine::Object* points = scene.Find("Parking Points");
    return points ? points->GetComponent<ParkingLot>() : nullptr;
}

// A failed search stores null in `cache`, so the look-up by name is repeated on each call until a
// lot is found.
ParkingLot* ParkingLot::Of(const engine::Behaviour& from, engine::Ref<ParkingLot>& cache) {
    if (ParkingLot* lot = cache.Get()) {
        return lot;
    }
    ParkingLot* lot = Of(from.GetScene());
    cache = lot;
    return lot;
}

// The key pairs a list number with an index, so {2, 3} is the way into place 3. The way and
// `carHalf` are read when the route is first made; later changes to either do not reach a route
// already stored.
ParkingLot::RoutePtr ParkingLot::Made(int list, std::int32_t index, const Way* way) {
    if (!way || way->empty()) {
        return nullptr;
    }
    RoutePtr& route = routes[{list, index}];
    if (!route) {
        route = std::make_shared<const Route>(*way, carHalf);
    }
    return route;
}

namespace {

const ParkingLot::Way* Nth(const std::vector<ParkingLot::Way>& ways, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < ways.size() ? &ways[static_cast<std::size_t>(i)] : nullptr;
}

// All or nothing: one missing route empties the whole trip, so a car is not sent on a first part
// that has no continuation.
std::vector<ParkingLot::RoutePtr> Trip(std::initializer_list<ParkingLot::RoutePtr> routes) {
    std::vector<ParkingLot::RoutePtr> trip;
    for (const ParkingLot::RoutePtr& r : routes) {
        if (!r) {
            return {};
        }
        trip.push_back(r);
    }
    return trip;
}

} // namespace

ParkingLot::RoutePtr ParkingLot::Approach(std::int32_t entry) {
    return Made(0, entry, Nth(approaches, entry));
}
ParkingLot::RoutePtr ParkingLot::TurnAway(std::int32_t entry) {
    return Made(1, entry, Nth(turnsAway, entry));
}
ParkingLot::RoutePtr ParkingLot::In(std::int32_t place) {
    return Made(2, place, Nth(waysIn, place));
}
ParkingLot::RoutePtr ParkingLot::Out(std::int32_t place) {
    return Made(3, place, Nth(waysOut, place));
}
ParkingLot::RoutePtr ParkingLot::Exit() {
    return Made(4, 0, &exitWay);
}

std::vector<ParkingLot::RoutePtr> ParkingLot::TripIn(std::int32_t entry, std::int32_t place) {
    return Trip({Approach(entry), In(place)});
}
std::vector<ParkingLot::RoutePtr> ParkingLot::TripOut(std::int32_t place) {
    return Trip({Out(place), Exit()});
}
std::vector<ParkingLot::RoutePtr> ParkingLot::TripAway(std::int32_t entry) {
    return Trip({TurnAway(entry)});
}

// Adding a car twice has no effect. Prune marks the lists out of date, so a new car is seen by the
// next Refresh even within the same frame.
void ParkingLot::AddCar(engine::Object& car) {
    Prune();
    for (const Listed& c : cars) {
        if (c.car.Get() == &car) {
            return;
        }
    }
    cars.push_back({&car, false, {}});
}

// Takes the car out of the holds, the waiters and the list together; a leftover entry in any of
// them could keep other cars back.
void ParkingLot::RemoveCar(const engine::Object& car) {
    Release(car);
    std::erase_if(waiters, [&](const Waiter& w) { return w.car.Get() == &car || !w.car.Get(); });
    std::erase_if(cars, [&](const Listed& c) { return c.car.Get() == &car || !c.car.Get(); });
    stillChanged = true;
}

// The footprint is taken at the moment of the call, so the car must already be in its final
// position. If it is moved while still, this must be called again.
void ParkingLot::StandStill(const engine::Object& car, bool still) {
    for (Listed& c : cars) {
        if (c.car.Get() == &car) {
            c.still = still;
            c.at = FootprintOf(car);
        }
    }
    stillChanged = true;
}

// Marks the lists out of date even when nothing was erased, because they hold plain pointers to
// cars that may be gone.
void ParkingLot::Prune() {
    std::erase_if(cars, [](const Listed& c) { return !c.car.Get() || c.car->IsDestroyed(); });
    std::erase_if(holds, [](const Held& h) { return !h.car.Get() || h.car->IsDestroyed(); });
    std::erase_if(waiters, [](const Waiter& w) { return !w.car.Get() || w.car->IsDestroyed(); });
    stillChanged = true;
}

ParkingLot::Footprint ParkingLot::At(glm::vec2 centre, glm::vec2 forward, glm::vec2 half, float distance) {
    Footprint f{centre, forward, half, distance, glm::vec4(0.0f)};
    const std::array<glm::vec2, 4> corners = Corners(f);
    // Starting from a corner rather than from zero keeps the origin out of the bounds of a
    // footprint that lies elsewhere.
    f.box = {corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
        f.box = {std::min(f.box.x, c.x), std::min(f.box.y, c.y), std::max(f.box.z, c.x),
                 std::max(f.box.w, c.y)};
    }
    return f;
}

// A car faces along its local -z. If that points straight up or down, its flat part has no length
// to divide by, and (0, -1) is used instead.
ParkingLot::Footprint ParkingLot::FootprintOf(const engine::Object& car) const {
    const glm::vec3 forward = car.WorldRotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    glm::vec2 flat = Flat(forward);
    const float l = glm::length(flat);
    return At(Flat(car.WorldPosition()), l > 1e-6f ? flat / l : glm::vec2(0.0f, -1.0f), carHalf);
}

// Two rectangles are apart exactly when a gap shows along one of their four edge directions, so a
// single separated axis settles it. The box test comes first because it is much cheaper.
bool ParkingLot::Overlap(const Footprint& a, const Footprint& b) {
    if (!Boxes(a.box, b.box)) {
        return false;
    }
    const std::array<glm::vec2, 4> ca = Corners(a);
    const std::array<glm::vec2, 4> cb = Corners(b);
    for (const glm::vec2 axis :
         {a.forward, glm::vec2(-a.forward.y, a.forward.x), b.forward, glm::vec2(-b.forward.y, b.forward.x)}) {
        if (Separated(ca, cb, axis)) {
            return false;
        }
    }
    return true;
}

void ParkingLot::Refresh() const {
    // Without an engine the frame is always 0, so after the first call moving cars are looked up
    // again only when `stillChanged` is set.
    const std::uint64_t frame = GetObject() && GetScene().GetEngine() ? Time().FrameCount() : 0;
    if (stillChanged) {
        stillChanged = false;
        stillCars.clear();
        for (const Listed& c : cars) {
            const engine::Object* car = c.car.Get();
            if (c.still && car && !car->IsDestroyed()) {
                const glm::vec4& b = c.at.box;
                stillBounds = stillCars.empty()
                                  ? b
                                  : glm::vec4(std::min(stillBounds.x, b.x), std::min(stillBounds.y, b.y),
                                              std::max(stillBounds.z, b.z), std::max(stillBounds.w, b.w));
                stillCars.push_back({car, c.at});
            }
        }
        // Makes the moving list be rebuilt too, so that a car which has just stopped or set off is
        // in one list and not in both or neither.
        movingFrame = UINT64_MAX;
    }
    if (frame != movingFrame) {
        movingFrame = frame;
        movingCars.clear();
        for (const Listed& c : cars) {
            const engine::Object* car = c.car.Get();
            if (!c.still && car && !car->IsDestroyed()) {
                movingCars.push_back({car, FootprintOf(*car)});
            }
        }
    }
}

// `near` must enclose `f`: whatever lies outside `near` is skipped before the exact test, so a
// smaller box would miss overlaps.
bool ParkingLot::Crosses(const Footprint& f, const engine::Object& car, const glm::vec4& near) const {
    Refresh();
    // The cars standing still (most of them, in the lot) only when `near` reaches where they are.
    if (!stillCars.empty() && Boxes(near, stillBounds)) {
        for (const Standing& other : stillCars) {
            if (other.car != &car && Boxes(near, other.at.box) && Overlap(f, other.at)) {
                return true;
            }
        }
    }
    for (const Standing& other : movingCars) {
        if (other.car != &car && Boxes(near, other.at.box) && Overlap(f, other.at)) {
            return true;
        }
    }
    for (const Held& h : holds) {
        const engine::Object* other = h.car.Get();
        if (!other || other == &car || !Boxes(near, h.route->Bounds())) {
            continue;
        }
        for (const Footprint& s : h.route->Samples()) {
            if (s.distance >= h.passed && Overlap(f, s)) {
                return true;
            }
        }
    }
    return false;
}

double ParkingLot::Now() const {
    return GetObject() && GetScene().GetEngine() ? Time().Time() : 0.0;
}

// Takes the larger of the finished waits and those still running. A car removed while waiting no
// longer counts, as only Hold records a finished wait.
double ParkingLot::LongestWait() const {
    double longest = longestWaited;
    for (const Waiter& w : waiters) {
        if (w.car.Get()) {
            longest = std::max(longest, Now() - w.since);
        }
    }
    return longest;
}

// Reads the still and moving lists as they are, so Refresh must have run before; Hold sees to
// that.
bool ParkingLot::StoodOn(Waiter& waiter) const {
    const std::uint64_t frame = GetObject() && GetScene().GetEngine() ? Time().FrameCount() : 0;
    // The first answer of a frame stands for the rest of it, even if a hold is given or released
    // in between.
    if (waiter.checked == frame) {
        return !waiter.free;
    }
    waiter.checked = frame;
    const engine::Object* self = waiter.car.Get();
    const glm::vec4& near = waiter.route->Bounds();
    const auto onIt = [&](const Standing& other) {
        if (other.car == self || !Boxes(near, other.at.box)) {
            return false;
        }
        for (const Held& h : holds) {
            if (h.car.Get() == other.car) {
                return false; // it drives on, off what it holds
            }
        }
        for (const Footprint& f : waiter.route->Samples()) {
            if (Overlap(f, other.at)) {
                return true;
            }
        }
        return false;
    };
    waiter.free = std::none_of(stillCars.begin(), stillCars.end(), onIt) &&
                  std::none_of(movingCars.begin(), movingCars.end(), onIt);
    return !waiter.free;
}

bool ParkingLot::Meet(const RoutePtr& first, const RoutePtr& second) {
    const Route& a = *first;
    const Route& b = *second;
    // Ordered by address, so asking for (a, b) and for (b, a) finds the same entry.
    const auto key = &a < &b ? std::pair(&a, &b) : std::pair(&b, &a);
    if (const auto it = meetings.find(key); it != meetings.end()) {
        return it->second.meet;
    }
    bool meet = false;
    if (Boxes(a.Bounds(), b.Bounds())) {
        for (const Footprint& f : a.Samples()) {
            if (!Boxes(f.box, b.Bounds())) {
                continue;
            }
            for (const Footprint& g : b.Samples()) {
                if (Overlap(f, g)) {
                    meet = true;
                    break;
                }
            }
            if (meet) {
                break;
            }
        }
    }
    meetings.emplace(key, Meeting{meet, first, second});
    return meet;
}

// Meant to be called again until it returns true. A refusal leaves the car among the waiters with
// its turn kept, and whatever it held before stays held. Space is checked first and turns second,
// so an earlier waiter matters only when the way itself is free.
bool ParkingLot::Hold(const engine::Object& car, std::shared_ptr<const Route> route) {
    if (!route) {
        return false;
    }
    Prune();
    Refresh();
    // Its turn: from the first time it asked for this way.
    auto mine =
        std::find_if(waiters.begin(), waiters.end(), [&](const Waiter& w) { return w.car.Get() == &car; });
    const double now = Now();
    // Asking again for the same route keeps the turn and the waiting time; asking for a different
    // one gives the car a new, later turn and starts its wait afresh.
    if (mine == waiters.end()) {
        waiters.push_back({&const_cast<engine::Object&>(car), route, nextTurn++, now});
        mine = std::prev(waiters.end());
    } else if (mine->route != route) {
        *mine = {&const_cast<engine::Object&>(car), route, nextTurn++, now};
    }
    const std::uint64_t turn = mine->turn;
    const double since = mine->since;
    // What stands or is held near the way at all, then each of its footprints against that.
    const glm::vec4& near = route->Bounds();
    // The pointers lead into the still and moving lists and into the held routes' samples, so none
    // of these may change before the overlap loop below has ended.
    std::vector<const Footprint*> nearby;
    if (!stillCars.empty() && Boxes(near, stillBounds)) {
        for (const Standing& other : stillCars) {
            if (other.car != &car && Boxes(near, other.at.box)) {
                nearby.push_back(&other.at);
            }
        }
    }
    for (const Standing& other : movingCars) {
        if (other.car != &car && Boxes(near, other.at.box)) {
            nearby.push_back(&other.at);
        }
    }
    for (const Held& h : holds) {
        if (h.car.Get() != &car && Boxes(near, h.route->Bounds())) {
            for (const Footprint& s : h.route->Samples()) {
                if (s.distance >= h.passed && Boxes(near, s.box)) {
                    nearby.push_back(&s);
                }
            }
        }
    }
    for (const Footprint& f : route->Samples()) {
        for (const Footprint* other : nearby) {
            if (Overlap(f, *other)) {
                return false;
            }
        }
    }
    // A car that has waited long enough for a way crossing this one goes first, unless something
    // stands on its way (this car, say): then it could not go, and this one need not wait for it.
    for (Waiter& w : waiters) {
        // With a patience of 10, a car with turn 4 that has waited 12 seconds holds back one with
        // turn 7 on a crossing way; after only 8 seconds it would not. Meet and StoodOn come last
        // because they may compare many footprints.
        if (w.turn < turn && now - w.since >= patience && w.car.Get() && Meet(w.route, route) &&
            !StoodOn(w)) {
            return false;
        }
    }
    longestWaited = std::max(longestWaited, now - since);
    std::erase_if(waiters, [&](const Waiter& w) { return w.car.Get() == &car; });
    // The previous way is given up only once the new one is granted, so a waiting car keeps the
    // space it stands on reserved. Done before the push, it also leaves each car with a single
    // hold.
    Release(car);
    holds.push_back({&const_cast<engine::Object&>(car), std::move(route), 0.0f});
    return true;
}

// With a half length of 2, a car at distance 10 frees footprints before 10 - 4 - 0.2 - 0.4 = 5.4.
// On a straight way, one at 5.4 reaches 7.5, still behind the car's rear at 8. The maximum keeps
// `passed` from falling, so freed stretches are not taken back and the negative results near the
// start leave it at 0.
void ParkingLot::Passed(const engine::Object& car, float distance) {
    for (Held& h : holds) {
        if (h.car.Get() == &car) {
            // What lies a car's length and a little behind it is free.
            h.passed = std::max(h.passed, distance - 2.0f * carHalf.y - 2.0f * holdMargin - sampleSpacing);
        }
    }
}

void ParkingLot::Release(const engine::Object& car) {
    std::erase_if(holds, [&](const Held& h) { return h.car.Get() == &car || !h.car.Get(); });
}

// Answers for this moment only, since nothing is reserved. Each footprint's own box serves as
// `near`, and an empty span counts as clear.
bool ParkingLot::Clear(const engine::Object& car, std::span<const Footprint> footprints) const {
    for (const Footprint& f : footprints) {
        if (Crosses(f, car, f.box)) {
            return false;
        }
    }
    return true;
}

} // namespace parkhaven
