#include "simulation/CarMoveToParkingPoint.h"

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/paths/PathFollower.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/GameManager.h"
#include "profile/SavedKeys.h"
#include "simulation/CarMovementHandler.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterMoveParking.h"
#include "simulation/CharacterSpawner.h"
#include "ui/Tutorials.h"

namespace parkhaven {

namespace {

// Moves `object` under `parent` (nullptr: the scene root) where it stands in the world.
void Reparent(engine::Object& object, engine::Object* parent) {
    const glm::vec3 position = object.WorldPosition();
    const glm::quat rotation = object.WorldRotation();
    object.SetParent(parent);
    object.SetWorldPosition(position);
    object.SetWorldRotation(rotation);
}

void Show(engine::Object* o) {
    if (o) {
        o->SetActive(false);
        o->SetActive(true);
    }
}

} // namespace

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
    return GameManager::ParkingCapacity(level);
}

engine::Object* CarMoveToParkingPoint::Point() const {
    engine::Object* points = parkingPoint.Get();
    engine::Object* layout = points ? points->Child(static_cast<std::size_t>(path)) : nullptr;
    return layout ? layout->Child(static_cast<std::size_t>(point)) : nullptr;
}

void CarMoveToParkingPoint::Start() {
    agent.value = GetObject()->GetComponent<engine::NavAgent>();
    if (engine::Object* controller = GetScene().Find("GameManager")) {
        gameManager = controller->GetComponent<GameManager>();
    }
    parkingLevel = GetEngine().Store().GetInt(keys::Level(items::parkingLot), 0);
    path = LayoutIndex(parkingLevel);
    t = Capacity(parkingLevel);
    if (!gameManager || FindStopPoint(gameManager->_ParkingQueue) == -1) {
        turnedAway = true;
        GameManager::Statistics().CarTurnedAway();
        SetEnabled(false);
        if (auto* roads = GetObject()->GetComponent<CarMovementHandler>()) {
            roads->SetEnabled(true);
            roads->NoParkingExit();
        }
        if (engine::Object* mood = angry.Get()) {
            mood->SetActive(true);
        }
        return;
    }
    parkingPoint = GetScene().Find("Parking Points");
    if (auto* follower = GetObject()->GetComponent<engine::PathFollower>()) {
        follower->Stop();
    }
    point = FindStopPoint(gameManager->_ParkingQueue);
    if (agent.value) {
        agent.value->SetEnabled(true);
        if (engine::Object* target = Point()) {
            agent.value->SetDestination(target->WorldPosition());
        }
    }
    gameManager->_ParkingQueue[static_cast<std::size_t>(point)] = 1;
    parked = true;
    gameManager->OnChangeParkingNumber(1);
    gameManager->AddParkingAmount();
    if (engine::Object* popups = GetObject()->Child(2)) {
        Show(popups->Child(2));
    }
}

std::int32_t CarMoveToParkingPoint::FindStopPoint(const std::vector<std::int32_t>& arr) const {
    for (std::int32_t i = 0; i < t && static_cast<std::size_t>(i) < arr.size(); ++i) {
        if (arr[static_cast<std::size_t>(i)] == 0) {
            return i;
        }
    }
    return -1;
}

void CarMoveToParkingPoint::Update() {
    if (!agent.value || !agent.value->IsOnNavMesh()) {
        return;
    }
    const float remaining = agent.value->RemainingDistance();
    if (remaining < 1.0f && !exit) {
        agent.value->SetEnabled(false);
        arrived = true;
        if (engine::Object* target = Point()) {
            engine::Tweens& tweens = GetEngine().GetTweens();
            tweens.Move(*GetObject(), target->WorldPosition(), 1.0);
            tweens.Rotate(*GetObject(), target->WorldRotation(), 1.0);
        }
        if (GetObject()->Name() != "Tutorial") {
            Invoke("CreateCharacter", 1.0, [this] { CreateCharacter(); });
        } else {
            if (GameManager::_instance) {
                GameManager::_instance->FadeEffect();
            }
            StartSequence(wait());
        }
    } else if (remaining < 3.0f && exit) {
        SetEnabled(false);
        auto* roads = GetObject()->GetComponent<CarMovementHandler>();
        engine::Object* wm = GetScene().Find("Waypoint Manager");
        engine::Object* road = wm ? wm->Find("Parking Exit") : nullptr;
        if (roads) {
            roads->SetEnabled(true);
            roads->currentMove = road;
        }
        if (auto* follower = GetObject()->GetComponent<engine::PathFollower>()) {
            follower->SetPath(road);
            follower->SetEnabled(true);
            follower->StartFollowing();
        }
    }
}

engine::Sequence CarMoveToParkingPoint::wait() {
    co_await engine::Wait(1.75);
    if (gameManager) {
        if (auto* cars = gameManager->GetObject()->GetComponent<CarSpawner>()) {
            if (engine::Object* cam = cars->cam.Get()) {
                cam->SetActive(false);
            }
        }
    }
    if (GameManager::_instance) {
        if (Tutorials* t1 = GameManager::_instance->tutorials.Get()) {
            t1->ShowText(1);
        }
    }
}

void CarMoveToParkingPoint::CreateCharacter() {
    engine::Object* at = Point();
    engine::Object* original = character.Get();
    if (!at || !original) {
        return;
    }
    Reparent(*GetObject(), at);
    engine::Object* visitor = GetScene().Instantiate(*original);
    visitor->SetActive(true);
    GameManager::VisitorArrived();
    if (engine::Object* door = GetObject()->Child(0)) {
        visitor->SetParent(GetObject());
        visitor->transform.position = door->transform.position;
        Reparent(*visitor, nullptr);
    }
    engine::Random& random = GetEngine().GetRandom();
    const auto children = static_cast<std::int32_t>(visitor->ChildCount());
    if (children > 3) {
        ActivateBodyVariant(*visitor, random.Range(3, children));
    }
    if (auto* walk = visitor->GetComponent<CharacterMoveParking>()) {
        engine::Object* wm = GetScene().Find("Waypoint Manager");
        engine::Object* entry = wm ? wm->Child(1) : nullptr;
        walk->point = entry ? entry->Child(0) : nullptr;
        walk->parkingStandNo = point;
        walk->parkingLayout = path;
        walk->car = GetObject();
        walk->SetEnabled(true);
    }
    if (GetObject()->Name() == "Tutorial") {
        visitor->SetName("Tutorial Char");
        if (gameManager) {
            if (auto* cars = gameManager->GetObject()->GetComponent<CarSpawner>()) {
                if (engine::Object* cam = cars->cam.Get()) {
                    if (auto* follow = cam->GetComponent<engine::FollowCamera>()) {
                        follow->target = visitor;
                    }
                    cam->SetActive(true);
                }
            }
        }
    }
}

void CarMoveToParkingPoint::Leave() {
    Reparent(*GetObject(), nullptr);
    parked = false;
    if (!agent.value) {
        agent.value = GetObject()->GetComponent<engine::NavAgent>(); // left before it started
    }
    engine::Object* wm = GetScene().Find("Waypoint Manager");
    engine::Object* road = wm ? wm->Find("Parking Exit") : nullptr;
    if (agent.value) {
        agent.value->SetEnabled(true);
        if (road && road->Child(0)) {
            agent.value->SetDestination(road->Child(0)->WorldPosition());
        }
    }
    exit = true;
}

std::string_view CarMoveToParkingPoint::StateName() const {
    if (turnedAway) {
        return "turnedAway";
    }
    if (exit) {
        return Enabled() ? "leaving" : "onExitRoad";
    }
    if (arrived) {
        return "parked";
    }
    return Enabled() ? "drivingToPlace" : "drivingIn";
}

} // namespace parkhaven
