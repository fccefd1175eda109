// A billboard: keeps its object's forward axis turned toward the main camera, up being the world's.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/TransformChain.h"

namespace parkhaven {

class LookAtCamera final : public engine::BehaviourOf<LookAtCamera> {
public:
    void Update() override;

private:
    // The camera and the billboard (with their parents) as they stood at the last turn: while
    // neither moves there is nothing to work out again.
    engine::TransformChain cameraStood;
    engine::TransformChain selfStood;
};

} // namespace parkhaven
