// A billboard: keeps its object's forward axis turned toward the main camera, up being the world's.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TransformChain.h"

namespace engine {
class Camera;
}

namespace parkhaven {

class LookAtCamera final : public engine::BehaviourOf<LookAtCamera> {
public:
    void Update() override;

private:
    // Finding the main camera walks the scene, so it is looked up again only when the one found
    // is gone, hidden or no longer the main one.
    engine::Ref<engine::Camera> camera;
    // The camera and the billboard (with their parents) as they stood at the last turn: while
    // neither moves there is nothing to work out again.
    engine::TransformChain cameraStood;
    engine::TransformChain selfStood;
};

} // namespace parkhaven
