// Hides another object whenever its own object is shown: a stage model that replaces an
// earlier one.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace parkhaven {

class DisableOther final : public engine::BehaviourOf<DisableOther> {
public:
    engine::Ref<engine::Object> Object; // the object to hide

    void OnEnable() override { HideObject(); }
    // Hides `Object`; also run by a stage set when it shows this object again.
    void HideObject();

    void VisitRefs(engine::RefVisitor& v) override { v(Object); }
};

} // namespace parkhaven
