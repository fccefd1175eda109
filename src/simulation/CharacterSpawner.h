// Sends walk-in visitors into the park every `time` seconds once the park's traffic runs: each
// starts at `InitPoint`, a waypoint of the "Entry" path.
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

    void OnEnable() override;
    void VisitRefs(engine::RefVisitor& v) override { v(character, InitPoint); }

    engine::Object* Create();
};

// Activates body variant `i` of a new visitor: its child i and the same child of its second
// figure's body (child 1 -> 0 -> 0 -> 2 -> 0 -> 0).
void ActivateBodyVariant(engine::Object& visitor, std::int32_t i, bool secondFigureToo = true);

} // namespace parkhaven
