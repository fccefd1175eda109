// Shows its own object or `target`, never both: enabled, its object shows and `target` hides;
// disabled, its object hides and `target` shows.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace parkhaven {

class HumanCharacterHandler final : public engine::BehaviourOf<HumanCharacterHandler> {
public:
    engine::Ref<engine::Object> target; // the object shown while this behaviour is off

    void OnEnable() override;
    void OnDisable() override;

    void VisitRefs(engine::RefVisitor& v) override { v(target); }
};

} // namespace parkhaven
