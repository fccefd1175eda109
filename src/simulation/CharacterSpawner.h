// Sends walk-in visitors into the park every `time` seconds once the park's traffic runs (every
// `campaignTime` seconds while a marketing campaign runs): each starts at `InitPoint`, a waypoint
// of the "Entry" path.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace parkhaven {

class CharacterSpawner final : public engine::BehaviourOf<CharacterSpawner> {
public:
    static constexpr const char* spawnTimer = "Create";

    engine::Ref<engine::Object> character; // the visitor template
    engine::Ref<engine::Object> InitPoint;
    float time = 3.0f;
    float campaignTime = 1.5f; // the interval while a marketing campaign runs
    std::int64_t walkIns = 0;  // walk-ins made so far

    void OnEnable() override;
    void VisitRefs(engine::RefVisitor& v) override { v(character, InitPoint); }

    engine::Object* Create();
    // The interval that holds now: `campaignTime` while a campaign runs, else `time`.
    float Interval() const;
    // Plans the next walk-ins at the interval that holds now, the next one counted from the last;
    // the controller calls it when a campaign starts or ends. Does nothing before the traffic runs.
    void Reschedule();

private:
    void Plan(double firstDelay);
    double lastWalkIn = -1.0; // game time of the last walk-in; -1 before the first
};

// Activates body variant `i` of a new visitor: its child i and the same child of its second
// figure's body (child 1 -> 0 -> 0 -> 2 -> 0 -> 0).
void ActivateBodyVariant(engine::Object& visitor, std::int32_t i, bool secondFigureToo = true);

} // namespace parkhaven
