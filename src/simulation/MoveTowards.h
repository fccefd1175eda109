// Moves its object, every physics step, toward the world point that the main camera shows behind
// a screen point: `point`'s position read as screen pixels (x, y) and a depth (z), 5 units
// further away. A `point` on a canvas (a widget) is where the widget shows on the screen, at the
// depth of its transform's z.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace parkhaven {

class MoveTowards final : public engine::BehaviourOf<MoveTowards> {
public:
    static constexpr float extraDepth = 5.0f;

    engine::Ref<engine::Object> point; // the screen point to move to
    float time = 2.0f;                 // the largest step per physics step, world units

    void FixedUpdate() override;

    void VisitRefs(engine::RefVisitor& v) override { v(point); }
};

} // namespace parkhaven
