// A tap on a visitor speeds it up four times, once, until the end of its current path.
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class OnClickCharacter final : public engine::BehaviourOf<OnClickCharacter> {
public:
    bool isSpeedy = false;

    void OnPointerDown() override;
};

} // namespace parkhaven
