// The main camera's fly-to focus: while enabled, the camera flies to look at `obj`.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace parkhaven {

class LookAtObjects final : public engine::BehaviourOf<LookAtObjects> {
public:
    engine::Ref<engine::Object> obj; // what the camera flies to

    void VisitRefs(engine::RefVisitor& v) override { v(obj); }
};

} // namespace parkhaven
