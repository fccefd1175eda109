// A bar that fills in ten steps over `timeToFill` seconds and then switches itself off. Shows
// `EnemyHealth` while it runs. A marketing campaign's bar (tagged "media") has no run of its own:
// the campaign keeps its time whether or not its bar is on screen, and shows it through
// ShowProgress.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {
class Image;
} // namespace engine

namespace parkhaven {

class ProgressBar final : public engine::BehaviourOf<ProgressBar> {
public:
    engine::Ref<engine::Object> EnemyHealth; // shown while the bar runs
    engine::Ref<engine::Image> fillBar;      // the bar, by its fill amount
    float timeToFill = 0.0f;                 // seconds for a full bar, set by the caller
    std::int32_t x = 0;                      // fill steps done in this run

    static constexpr const char* mediaTag = "media";
    static constexpr const char* stepTimer = "fillTheBar";

    void OnEnable() override;
    void OnDisable() override;
    // One step: a tenth more of the bar.
    void fillTheBar();
    // Shows a run whose time its owner keeps: `EnemyHealth` on, the bar filled to `fraction`.
    void ShowProgress(float fraction);

    void VisitRefs(engine::RefVisitor& v) override { v(EnemyHealth, fillBar); }

private:
    std::uint64_t tween = 0;
};

} // namespace parkhaven
