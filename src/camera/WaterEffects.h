// A tap on the water splashes where the finger's ray first meets a collider (within 1000 units);
// each splash goes away 3 seconds later.
#pragma once

#include "engine/physics/Physics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace parkhaven {

class WaterEffects final : public engine::BehaviourOf<WaterEffects> {
public:
    static constexpr float maxDistance = 1000.0f;
    static constexpr double splashSeconds = 3.0;

    engine::Ref<engine::Object> waterEffect; // the splash template
    engine::RaycastHit hit;

    void OnPointerDown() override;
    void VisitRefs(engine::RefVisitor& v) override { v(waterEffect); }
};

} // namespace parkhaven
