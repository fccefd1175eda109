/*
 * Ramps a propeller's speed by a fixed step each frame, then uses that speed to fade a blur shape
 * and to turn the object. The `isRare` propeller does no more than that. The other one also
 * switches a sibling's collider and a button of the park's controller, according to whether it is
 * still turning.
 */
#include "simulation/HelicopterPropellersHandler.h"

#include "engine/render/Shape.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "park/ParkController.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace parkhaven {

void HelicopterPropellersHandler::Start() {
    speed = maxSpeed;
}

void HelicopterPropellersHandler::Update() {
    // Whole steps of 10, but never past either end: a top speed that is not a multiple of 10
    // still stops at exactly 0 and tops out at exactly maxSpeed.
    const float top = std::max(0.0f, maxSpeed);
    // The step is per frame, not per second: from 0 to 1500 takes 150 frames, however long they
    // last.
    if (start && speed < top) {
        speed = std::min(speed + step, top);
    } else if (!start && speed > 0.0f) {
        speed = std::max(speed - step, 0.0f);
    }

    engine::Object* self = GetObject();
    if (engine::Object* blur = self->Child(0)) {
        if (auto* shape = blur->GetComponent<engine::Shape>()) {
            float a = shape->color.a;
            if (speed > 1000.0f && a < 1.0f) {
                a = a + 0.05f;
            } else if (a > 0.0f) {
                a = a - 0.05f;
            }
            shape->color.a = std::clamp(a, 0.0f, 1.0f);
        }
    }

    // At 1500 degrees per second, a frame of 0.02 seconds turns the propeller by 30 degrees.
    const float degrees = speed * static_cast<float>(Time().DeltaTime());
    if (isRare) {
        // Multiplied on the right, the turn is about the propeller's own x axis, so it follows the
        // helicopter's tilt.
        self->transform.rotation =
            self->transform.rotation * glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
        return;
    }
    // About the world's up axis through the propeller.
    const glm::quat world =
        glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * self->WorldRotation();
    self->SetWorldRotation(world);

    engine::Object* heli = self->Parent();
    engine::Object* target = heli ? heli->Child(2) : nullptr;
    auto* collider = target ? target->GetComponent<engine::BoxCollider>() : nullptr;
    ParkController* gm = ParkController::Of(GetScene());
    // Applied every frame and not just on a change, so a collider or button switched elsewhere is
    // set back on the next Update.
    if (speed != 0.0f) {
        if (collider) {
            collider->enabled = false;
        }
        if (gm) {
            gm->HideHeliRewardedAdBtn();
        }
    } else {
        if (collider) {
            collider->enabled = true;
        }
        if (gm) {
            gm->ShowHeliRewardedAdBtn();
        }
    }
}

} // namespace parkhaven
