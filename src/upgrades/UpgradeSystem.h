// The stage set of an enclosure: the models that grow with the enclosure's level. Stages
// accumulate: every model up to the level's stage is shown together.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <vector>

namespace parkhaven {

class UpgradeSystem final : public engine::BehaviourOf<UpgradeSystem> {
public:
    std::int32_t no = 0; // the enclosure number; its decimal text is the level key
    std::vector<engine::Ref<engine::Object>> objects; // the stage models, stage 0 first

    // The level from which each stage shows.
    static constexpr std::array<std::int32_t, 10> thresholds{0, 25, 50, 100, 200, 300, 400, 500, 750, 1000};

    void Start() override;
    void VisitRefs(engine::RefVisitor& v) override { v(objects); }

    // Shows the stages for the current level; with `showParticals`, a stage reached exactly is
    // presented by a camera flight to the enclosure.
    void LevelUpdated(bool showParticals);
    // Flies the camera to the enclosure and hides the upgrade panel.
    void LookAtObj();
    // Shows stage `stage` (nullptr: none), and keeps the model it replaces hidden.
    static void ShowStage(engine::Object* stage);
    // Whether the last stage model is showing (row 1 of the panel is then complete).
    bool AtLastStage() const;
};

} // namespace parkhaven
