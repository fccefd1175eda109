/*
 * Runs a repeating timer that copies a car template onto a randomly chosen entry road. A copy is
 * switched on, given its road's index and start pose, and only then does its path follower receive
 * the road. The tutorial car is made the same way; the follow camera is then aimed at it and
 * switched on by a short timed sequence.
 */
#include "simulation/CarSpawner.h"

#include "engine/core/Random.h"
#include "engine/paths/PathFollower.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Sequence.h"
#include "park/ParkController.h"
#include "simulation/CarMovementHandler.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace parkhaven {

// Enabling the component again while the timer runs leaves it as it is, so cars don't start coming
// twice as often.
void CarSpawner::OnEnable() {
    // The timer starts with the traffic: the first car at once, then one every 10 s.
    if (!IsInvoking(spawnTimer)) {
        InvokeRepeating(spawnTimer, 0.0, period, [this] { Create(); });
    }
}

engine::Object* CarSpawner::Create() {
    engine::Object* original = car.Get();
    if (!original || entrypaths.empty()) {
        return nullptr;
    }
    engine::Random& random = GetRandom();
    engine::Object* copy = GetScene().Instantiate(*original);
    copy->SetActive(true);
    const auto children = static_cast<std::int32_t>(copy->ChildCount());
    // Children from index 4 on are alternatives, of which one is switched on: with 6 children that
    // is index 4 or 5.
    if (children > 4) {
        copy->Child(static_cast<std::size_t>(random.Range(4, children)))->SetActive(true);
    }
    const std::int32_t a = random.Range(0, static_cast<std::int32_t>(entrypaths.size()));
    // The index outlives the spawn: NoParkingExit uses it to look up the road out, so the
    // handler's name list must be in the order of entrypaths.
    if (auto* handler = copy->GetComponent<CarMovementHandler>()) {
        handler->entryPath = a;
    }
    engine::Object* road = entrypaths[static_cast<std::size_t>(a)].Get();
    if (road && road->ChildCount() > 0) {
        copy->transform.position = road->Child(0)->WorldPosition();
    }
    if (road && road->ChildCount() > 1) {
        // Facing the way its road goes (the car's front is -z), not the template's way.
        const glm::vec3 along = road->Child(1)->WorldPosition() - road->Child(0)->WorldPosition();
        // A road going towards +x gives atan2(-1, 0), a yaw of -90 degrees, which turns a -z front
        // to +x. Two points straight above each other give no heading, so the template's rotation
        // stays.
        if (along.x != 0.0f || along.z != 0.0f) {
            copy->transform.rotation =
                glm::angleAxis(std::atan2(-along.x, -along.z), glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
    if (auto* follower = copy->GetComponent<engine::PathFollower>()) {
        follower->SetPath(road);
    }
    return copy;
}

void CarSpawner::CreateTutorialCar() {
    engine::Object* copy = Create();
    if (!copy) {
        return;
    }
    copy->SetName("Tutorial");
    if (engine::Object* camera = cam.Get()) {
        if (auto* follow = camera->GetComponent<engine::FollowCamera>()) {
            follow->target = copy;
        }
    }
    if (ParkController* running = ParkController::Running()) {
        running->FadeEffect();
    }
    StartSequence(wait());
}

engine::Sequence CarSpawner::wait() {
    co_await engine::Wait(1.75);
    if (engine::Object* camera = cam.Get()) {
        camera->SetActive(true);
    }
}

} // namespace parkhaven
