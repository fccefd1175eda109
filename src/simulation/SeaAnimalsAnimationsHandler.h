// Marks a sea animal. Its animations are made in the scene; the behaviour itself does nothing.
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class SeaAnimalsAnimationsHandler final : public engine::BehaviourOf<SeaAnimalsAnimationsHandler> {
public:
    void Start() override {}
    void Update() override {}
};

} // namespace parkhaven
