/*
 * Moves the helicopter in a straight line by polling the progress of two tween animations. Each
 * Update compares an animation's last restart time with the one already followed; a new value
 * starts a flight from the current position. The later of the two restarts decides which flight is
 * played.
 */
#include "simulation/HelicopterFlight.h"

#include "engine/scene/Object.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenAnimation.h"
#include "simulation/HelicopterPropellersHandler.h"

#include <glm/common.hpp>

namespace parkhaven {

namespace {
const engine::TweenAnimation* Animation(const engine::Object& o, const char* id) {
    for (const engine::TweenAnimation* a : o.GetComponents<engine::TweenAnimation>()) {
        if (a->id == id) {
            return a;
        }
    }
    return nullptr;
}
} // namespace

void HelicopterFlight::Update() {
    engine::Object* heli = GetObject();
    const double now = Time().Time();
    const engine::TweenAnimation* in = Animation(*heli, "0");
    const engine::TweenAnimation* out = Animation(*heli, "1");
    if (in && in->LastRestart() != seenArrival && in->LastRestart() >= 0.0) {
        seenArrival = in->LastRestart();
        from = heli->WorldPosition();
        landed = false;
    }
    if (out && out->LastRestart() != seenDeparture && out->LastRestart() >= 0.0) {
        seenDeparture = out->LastRestart();
        from = heli->WorldPosition();
    }
    // Strictly later, so on equal restart times the arrival is played.
    const bool leaving = out && seenDeparture > seenArrival;
    const engine::TweenAnimation* flight = leaving ? out : in;
    if (!flight || flight->LastRestart() < 0.0) {
        return;
    }
    const float t = flight->Progress(now);
    // `from` stays fixed during a flight, so t = 0.25 puts the helicopter a quarter of the way
    // along, whatever the frame rate.
    heli->SetWorldPosition(glm::mix(from, leaving ? away : landing, t));
    if (t >= 1.0f) {
        if (leaving) {
            heli->SetActive(false);
        } else if (!landed) {
            // Done once per arrival: t can stay at 1 for many frames, and clearing `start` on each
            // of them would undo a later restart of the propellers.
            landed = true;
            // Down on the pad: the propellers run down.
            for (std::size_t i = 0; i < 2; ++i) {
                if (engine::Object* child = heli->Child(i)) {
                    if (auto* propeller = child->GetComponent<HelicopterPropellersHandler>()) {
                        propeller->start = false;
                    }
                }
            }
        }
    }
}

} // namespace parkhaven
