// A billboard: keeps its object's forward axis turned toward the main camera, up being the world's.
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class LookAtCamera final : public engine::BehaviourOf<LookAtCamera> {
public:
    void Update() override;
};

} // namespace parkhaven
