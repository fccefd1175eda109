/*
 * Copies a visitor template on a repeating timer and turns on one randomly picked body variant for
 * each copy. Enabling the behaviour starts the timer through Plan, and the timer's handler is
 * Create. Create notes the time of each walk-in, and Reschedule uses that time to restart the
 * timer at a changed interval without losing the wait already served.
 */
#include "simulation/CharacterSpawner.h"

#include "engine/core/Random.h"
#include "engine/paths/PathFollower.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "park/ParkController.h"

#include <algorithm>

namespace parkhaven {

void ActivateBodyVariant(engine::Object& visitor, std::int32_t i, bool secondFigureToo) {
    if (engine::Object* own = visitor.Child(static_cast<std::size_t>(i))) {
        own->SetActive(true);
    }
    if (!secondFigureToo) {
        return;
    }
    engine::Object* body = visitor.Child(1);
    // A missing child anywhere on the path leaves `body` null for the remaining steps, so nothing
    // is activated.
    for (std::size_t step : {0u, 0u, 2u, 0u, 0u}) {
        body = body ? body->Child(step) : nullptr;
    }
    if (engine::Object* variant = body ? body->Child(static_cast<std::size_t>(i)) : nullptr) {
        variant->SetActive(true);
    }
}

void CharacterSpawner::OnEnable() {
    if (!IsInvoking(spawnTimer)) {
        Plan(0.0);
    }
}

float CharacterSpawner::Interval() const {
    return ParkController::isMarketingActive ? campaignTime : time;
}

void CharacterSpawner::Plan(double firstDelay) {
    InvokeRepeating(spawnTimer, firstDelay, Interval(), [this] { Create(); });
}

void CharacterSpawner::Reschedule() {
    if (!IsInvoking(spawnTimer)) {
        return;
    }
    CancelInvoke(spawnTimer);
    const double now = Time().Time();
    // With the last walk-in at 10 and the time now 11, a new interval of 1.5 leaves 10 + 1.5 - 11
    // = 0.5 seconds; at 12 the sum is negative and the delay becomes 0.
    Plan(lastWalkIn < 0.0 ? 0.0 : std::max(0.0, lastWalkIn + Interval() - now));
}

engine::Object* CharacterSpawner::Create() {
    engine::Object* original = character.Get();
    engine::Object* at = InitPoint.Get();
    if (!original || !at) {
        return nullptr;
    }
    engine::Object* copy = GetScene().Instantiate(*original);
    copy->SetActive(true);
    ++walkIns;
    lastWalkIn = Time().Time();
    ParkController::VisitorArrived();
    const auto children = static_cast<std::int32_t>(copy->ChildCount());
    // Variants begin at child 3, so a copy with three children or fewer has none to pick.
    if (children > 3) {
        ActivateBodyVariant(*copy, GetRandom().Range(3, children));
    }
    copy->transform.position = at->WorldPosition();
    if (auto* follower = copy->GetComponent<engine::PathFollower>()) {
        follower->SetPath(at->Parent());
    }
    return copy;
}

} // namespace parkhaven
