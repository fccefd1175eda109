// Hides its own object `time` seconds after each showing.
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class AutoDisable final : public engine::BehaviourOf<AutoDisable> {
public:
    float time = 2.0f; // seconds before the object hides itself

    void OnEnable() override;
    void OnDisable() override;
    // The timer's handler: hides the object.
    void Wait();
};

} // namespace parkhaven
