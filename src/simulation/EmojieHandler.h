// A mood icon group: shows its children one after another, `time` seconds apart, holds them all
// for 2 seconds, hides them and starts again with the first.
#pragma once

#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace parkhaven {

class EmojieHandler final : public engine::BehaviourOf<EmojieHandler> {
public:
    static constexpr double holdSeconds = 2.0;

    float time = 0.2f;  // seconds between two icons
    std::int32_t x = 0; // the next child to show

    void Start() override;
    // Hidden, the group's hold ends (a timed sequence lives only on a shown object); shown again
    // with neither a hold nor the icons' timer running, it begins its cycle again from the start.
    void OnEnable() override;
    void OnDisable() override;
    // The timer's handler: shows the next icon, or starts the hold once all are shown.
    void NextThing();
    // The hold: 2 seconds, then every icon hidden and the icons shown again from the first.
    engine::Sequence Wait();
    // True from the last icon's showing until the hold ends.
    bool Holding() const { return holding; }

private:
    void Cycle();
    void HideAll();
    bool holding = false;
};

} // namespace parkhaven
