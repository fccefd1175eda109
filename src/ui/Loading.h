// The loading screen: loads the game scene with the switch held back, fills its bar, and lets the
// switch happen once the bar has filled to the end.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class AsyncOperation;
class Image;
} // namespace engine

namespace parkhaven {

class Loading final : public engine::BehaviourOf<Loading> {
public:
    std::string sceneToLoad = "GamePlay";
    engine::Ref<engine::Image> fillImage;
    engine::AsyncOperation* async = nullptr;

    void Start() override;
    // One pass of the loading loop: fill towards the progress, or to full once loaded.
    void Load();
    void VisitRefs(engine::RefVisitor& v) override { v(fillImage); }
};

} // namespace parkhaven
