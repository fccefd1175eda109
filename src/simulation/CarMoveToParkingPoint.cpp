/*
 * Takes a car through its stay as a small state machine. Request reserves a place or turns the car
 * away, SetOff receives the routes of the resulting trip, and Update first waits until the lot
 * grants a route and then drives it leg by leg. The end of the last route leads to Arrived for the
 * way in, or hands the car to CarMovementHandler for the way out or away. Leave starts the way
 * out. The place is marked in the park controller's shared queue, from which FreePlace clears it.
 */
#include "simulation/CarMoveToParkingPoint.h"

#include "engine/core/Random.h"
#include "engine/paths/PathFollower.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/time/Sequence.h"
#include "park/ParkController.h"
#include "profile/SavedKeys.h"
#include "simulation/CarMovementHandler.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterMoveParking.h"
#include "simulation/CharacterSpawner.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace parkhaven {

namespace {

// A car that cannot set off tries again this often (seconds).
constexpr double retryPeriod = 0.1;

// Moves `object` under `parent` (nullptr: the scene root) where it stands in the world.
void Reparent(engine::Object& object, engine::Object* parent) {
    // The world pose is read before the parent changes, because the local transform means another
    // place under the new parent.
    const glm::vec3 position = object.WorldPosition();
    const glm::quat rotation = object.WorldRotation();
    object.SetParent(parent);
    object.SetWorldPosition(position);
    object.SetWorldRotation(rotation);
}

// Switching off first makes an object that is already active become active anew.
void Show(engine::Object* o) {
    if (o) {
        o->SetActive(false);
        o->SetActive(true);
    }
}

// The cars' spawner, on the controller's object.
CarSpawner* Spawner(engine::Scene& scene) {
    engine::Object* controller = scene.FindKept("GameManager");
    return controller ? controller->GetComponent<CarSpawner>() : nullptr;
}

// The world rotation that faces `facing` (x, z) with the car's front, -z.
glm::quat Facing(glm::vec2 facing) {
    // With facing (0, -1) the angle is 0 and the car keeps its own front; with (1, 0) it is -90
    // degrees, which turns -z to +x.
    return glm::angleAxis(std::atan2(-facing.x, -facing.y), glm::vec3(0.0f, 1.0f, 0.0f));
}

} // namespace

// Each bound belongs to the next layout: level 24 gives 0, 25 gives 1, 199 gives 3 and 200 gives
// 4.
std::int32_t CarMoveToParkingPoint::LayoutIndex(std::int32_t level) {
    if (level < 25) {
        return 0;
    }
    if (level < 50) {
        return 1;
    }
    if (level < 100) {
        return 2;
    }
    return level < 200 ? 3 : 4;
}

std::int32_t CarMoveToParkingPoint::Capacity(std::int32_t level) {
    return ParkTable::ParkingCapacity(level);
}

// Looks up the layout by `path` and the place in it by `point`, so both must be set first. Null
// when the points were not found.
engine::Object* CarMoveToParkingPoint::Point() const {
    engine::Object* points = parkingPoint.Get();
    engine::Object* layout = points ? points->Child(static_cast<std::size_t>(path)) : nullptr;
    return layout ? layout->Child(static_cast<std::size_t>(point)) : nullptr;
}

void CarMoveToParkingPoint::Start() {
    Request();
}

void CarMoveToParkingPoint::Request() {
    // A second run would reserve a second place and charge again.
    if (requested) {
        return;
    }
    requested = true;
    if (engine::Object* controller = GetScene().FindKept("GameManager")) {
        gameManager = controller->GetComponent<ParkController>();
    }
    if (auto* follower = GetObject()->GetComponent<engine::PathFollower>()) {
        follower->Stop(); // the lot's ways take the car on from here
    }
    parkingLevel = Store().GetInt(keys::Level(items::parkingLot), 0);
    path = LayoutIndex(parkingLevel);
    // FindStopPoint searches up to `t`, so the capacity has to be known before the first search.
    t = Capacity(parkingLevel);
    auto* roads = GetObject()->GetComponent<CarMovementHandler>();
    const std::int32_t entry = roads ? roads->entryPath : 0;
    ParkingLot* lot = ParkingLot::Of(*this, lotRef);
    // A missing controller counts as a full lot; it is tested first because the queue is reached
    // through it.
    if (!gameManager || FindStopPoint(gameManager->Lists()._ParkingQueue) == -1) {
        turnedAway = true;
        if (ParkController* running = ParkController::Running()) {
            running->CarTurnedAway();
        }
        if (engine::Object* mood = angry.Get()) {
            mood->SetActive(true);
        }
        SetOff(Trip::Away, lot ? lot->TripAway(entry) : std::vector<ParkingLot::RoutePtr>{});
        return;
    }
    parkingPoint = GetScene().FindKept("Parking Points");
    std::vector<std::int32_t>& places = gameManager->Lists()._ParkingQueue;
    point = FindStopPoint(places);
    // Taken at the grant, not on arrival, so a car asking while this one is still driving gets
    // another place.
    places[static_cast<std::size_t>(point)] = 1;
    parked = true;
    // The matching -1 is in FreePlace, which `parked` allows once per grant.
    gameManager->OnChangeParkingNumber(1);
    gameManager->AddParkingAmount();
    if (engine::Object* popups = GetObject()->Child(2)) {
        Show(popups->Child(2));
    }
    SetOff(Trip::In, lot ? lot->TripIn(entry, point) : std::vector<ParkingLot::RoutePtr>{});
}

std::int32_t CarMoveToParkingPoint::FindStopPoint(const std::vector<std::int32_t>& arr) const {
    // The lowest free place wins, within both the capacity and the list. With t = 3, {1, 0, 0}
    // gives 1, while {1, 1, 1, 0} gives -1 because place 3 is beyond the capacity.
    for (std::int32_t i = 0; i < t && static_cast<std::size_t>(i) < arr.size(); ++i) {
        if (arr[static_cast<std::size_t>(i)] == 0) {
            return i;
        }
    }
    return -1;
}

void CarMoveToParkingPoint::SetOff(Trip next, std::vector<ParkingLot::RoutePtr> routes) {
    going = next;
    trip = std::move(routes);
    if (trip.empty()) {
        // A scene without the lot's ways: the car is where the trip would end at once.
        phase = Phase::Done;
        if (going == Trip::In) {
            if (engine::Object* target = Point()) {
                GetObject()->SetWorldPosition(target->WorldPosition());
                GetObject()->SetWorldRotation(target->WorldRotation());
            }
            Arrived();
        } else if (going == Trip::Out) {
            FreePlace();
            OnTheRoad("Parking Exit", false);
        } else {
            OnTheRoad(nullptr, true);
        }
        return;
    }
    NextRoute();
}

void CarMoveToParkingPoint::NextRoute() {
    route = trip.front();
    trip.erase(trip.begin());
    along = 0.0f;
    speedNow = 0.0f;
    leg = 0;
    hint = 0;
    // Zero lets the next Update ask for the route without delay.
    retryAt = 0.0;
    phase = Phase::Waiting;
}

void CarMoveToParkingPoint::Update() {
    if (phase == Phase::Waiting) {
        const double now = Time().Time();
        if (now < retryAt) {
            return;
        }
        ParkingLot* lot = ParkingLot::Of(*this, lotRef);
        // The route must be held before the car moves on it. A refusal leaves the car standing and
        // puts the next try 0.1 seconds later; without a lot there is nobody to ask and it drives
        // at once.
        if (lot && !lot->Hold(*GetObject(), route)) {
            retryAt = now + retryPeriod;
            return;
        }
        if (going == Trip::Out && GetObject()->Parent()) {
            Reparent(*GetObject(), nullptr); // off its parking point, as it sets off
        }
        if (lot) {
            lot->StandStill(*GetObject(), false);
        }
        phase = Phase::Driving;
    }
    if (phase == Phase::Driving) {
        Drive(static_cast<float>(Time().DeltaTime()));
    }
}

void CarMoveToParkingPoint::Drive(float dt) {
    ParkingLot* lot = ParkingLot::Of(*this, lotRef);
    const float fast = lot ? lot->speed : 8.0f;
    const float slow = lot ? lot->backingSpeed : 3.0f;
    const float accel = lot ? lot->acceleration : 8.0f;
    // Up to the leg's speed, and down again so as to stop where the leg ends (a way's legs change
    // between forwards and backing, so the car stops between them).
    const float top = route->Backwards(leg) ? slow : fast;
    const float left = route->LegEnd(leg) - along;
    // The highest speed from which braking at `accel` still stops in the distance left, sqrt(2 *
    // accel * left): at 8 units per second squared, 4 units left allow 8 units a second and 1 unit
    // left allows 4. The floor of 0.5 keeps the car from creeping ever more slowly towards the
    // end.
    const float stopping = std::sqrt(std::max(0.0f, 2.0f * accel * left));
    speedNow = std::min({top, speedNow + accel * dt, std::max(stopping, 0.5f)});
    // Capped at the leg's end, so the car lands on it exactly and the test below can tell that the
    // leg is over. `along` runs on over the whole route and is not reset between legs.
    along = std::min(along + speedNow * dt, route->LegEnd(leg));
    glm::vec3 position;
    glm::vec2 facing;
    route->Pose(along, position, facing, hint);
    engine::Object* self = GetObject();
    self->SetWorldPosition(position);
    self->SetWorldRotation(Facing(facing));
    if (lot) {
        lot->Passed(*self, along);
    }
    if (along < route->LegEnd(leg)) {
        return;
    }
    // The end of a leg.
    speedNow = 0.0f;
    // Later routes of this trip also finish a leg 0, but FreePlace then does nothing because
    // `parked` is already false.
    if (going == Trip::Out && leg == 0) {
        FreePlace(); // backed out: the place is free for the next car
    }
    if (leg + 1 < route->LegCount()) {
        ++leg;
        hint = 0; // a curve of its own
        return;
    }
    // The finished route is given back before the next is asked for, so the car never keeps an old
    // one while it waits.
    if (lot) {
        lot->Release(*self);
    }
    if (!trip.empty()) {
        NextRoute(); // on from where this way ends, once the next one is clear
        return;
    }
    phase = Phase::Done;
    if (going == Trip::In) {
        if (lot) {
            lot->StandStill(*self, true); // parked
        }
        Arrived();
    } else if (going == Trip::Out) {
        OnTheRoad("Parking Exit", false);
    } else {
        OnTheRoad(nullptr, true);
    }
}

void CarMoveToParkingPoint::Arrived() {
    arrived = true;
    // The tutorial car gets no timed visitor here; it fades the view and runs wait() instead.
    if (GetObject()->Name() != "Tutorial") {
        Invoke("CreateCharacter", 1.0, [this] { CreateCharacter(); });
    } else {
        if (ParkController* running = ParkController::Running()) {
            running->FadeEffect();
        }
        StartSequence(wait());
    }
}

void CarMoveToParkingPoint::FreePlace() {
    // Makes a repeated call harmless: without this test the place could be cleared under another
    // car and the count lowered twice.
    if (!parked) {
        return;
    }
    parked = false;
    if (gameManager) {
        std::vector<std::int32_t>& places = gameManager->Lists()._ParkingQueue;
        if (point >= 0 && static_cast<std::size_t>(point) < places.size()) {
            places[static_cast<std::size_t>(point)] = 0;
        }
        gameManager->OnChangeParkingNumber(-1);
    }
}

void CarMoveToParkingPoint::OnTheRoad(const char* name, bool noParking) {
    // Ends this component's Update. CurrentState also reads the switch: a leaving car that is
    // disabled counts as on the exit road.
    SetEnabled(false);
    auto* roads = GetObject()->GetComponent<CarMovementHandler>();
    if (!roads) {
        return;
    }
    roads->SetEnabled(true);
    // This branch must return before the road lookup, since a turned-away car comes with a null
    // name.
    if (noParking) {
        roads->NoParkingExit();
        return;
    }
    engine::Object* wm = GetScene().FindKept("Waypoint Manager");
    engine::Object* road = wm ? wm->Find(name) : nullptr;
    roads->currentMove = road;
    if (auto* follower = GetObject()->GetComponent<engine::PathFollower>()) {
        follower->SetPath(road);
        follower->SetEnabled(true);
        follower->StartFollowing();
    }
}

engine::Sequence CarMoveToParkingPoint::wait() {
    co_await engine::Wait(1.75);
    if (gameManager) {
        if (auto* cars = Spawner(GetScene())) {
            if (engine::Object* cam = cars->cam.Get()) {
                cam->SetActive(false);
            }
        }
    }
    if (ParkController* running = ParkController::Running()) {
        running->ShowTutorialText(1);
    }
}

void CarMoveToParkingPoint::CreateCharacter() {
    engine::Object* at = Point();
    engine::Object* original = character.Get();
    if (!at || !original) {
        return;
    }
    // The car stays a child of its place while parked; Update takes it off again when the way out
    // is granted.
    Reparent(*GetObject(), at);
    engine::Object* visitor = GetScene().Instantiate(*original);
    visitor->SetActive(true);
    ParkController::VisitorArrived();
    if (engine::Object* door = GetObject()->Child(0)) {
        // The door's position is local to the car, so the visitor becomes the car's child just
        // long enough to take it over, then returns to the scene root with its world pose kept.
        visitor->SetParent(GetObject());
        visitor->transform.position = door->transform.position;
        Reparent(*visitor, nullptr);
    }
    engine::Random& random = GetRandom();
    const auto children = static_cast<std::int32_t>(visitor->ChildCount());
    // Children from index 3 on are the body variants. With 5 children the draw is 3 or 4; with 3
    // or fewer there is none to choose.
    if (children > 3) {
        ActivateBodyVariant(*visitor, random.Range(3, children));
    }
    if (auto* walk = visitor->GetComponent<CharacterMoveParking>()) {
        engine::Object* wm = GetScene().FindKept("Waypoint Manager");
        engine::Object* entry = wm ? wm->Child(1) : nullptr;
        walk->point = entry ? entry->Child(0) : nullptr;
        walk->parkingStandNo = point;
        walk->parkingLayout = path;
        walk->car = GetObject();
        // Switched on last, when its place, layout and car are already filled in.
        walk->SetEnabled(true);
    }
    if (GetObject()->Name() == "Tutorial") {
        visitor->SetName("Tutorial Char");
        if (gameManager) {
            if (auto* cars = Spawner(GetScene())) {
                if (engine::Object* cam = cars->cam.Get()) {
                    if (auto* follow = cam->GetComponent<engine::FollowCamera>()) {
                        // The camera gets its new target before it is switched on.
                        follow->target = visitor;
                    }
                    cam->SetActive(true);
                }
            }
        }
    }
}

void CarMoveToParkingPoint::Leave() {
    // A second call would start the way out again from the beginning.
    if (exit) {
        return;
    }
    exit = true;
    ParkingLot* lot = ParkingLot::Of(*this, lotRef);
    if (!IsActiveAndEnabled()) {
        SetEnabled(true); // a car let out of its place before its request ran
    }
    SetOff(Trip::Out, lot ? lot->TripOut(point) : std::vector<ParkingLot::RoutePtr>{});
}

std::string_view CarMoveToParkingPoint::StateName(State state) {
    switch (state) {
    case State::DrivingIn:
        return "drivingIn";
    case State::DrivingToPlace:
        return "drivingToPlace";
    case State::Parked:
        return "parked";
    case State::Leaving:
        return "leaving";
    case State::DrivingOut:
        return "drivingOut";
    case State::OnExitRoad:
        return "onExitRoad";
    case State::TurnedAway:
        return "turnedAway";
    }
    return "drivingIn";
}

CarMoveToParkingPoint::State CarMoveToParkingPoint::CurrentState() const {
    // The order matters, because earlier flags stay set: a leaving car still has `arrived` and
    // `requested` true, so `exit` is tested before them.
    if (turnedAway) {
        return State::TurnedAway;
    }
    if (exit) {
        // In (or backing out of) its place, then on the lot's way out, then on the road.
        return !Enabled() ? State::OnExitRoad : parked ? State::Leaving : State::DrivingOut;
    }
    if (arrived) {
        return State::Parked;
    }
    return requested ? State::DrivingToPlace : State::DrivingIn;
}

} // namespace parkhaven
