/*
 * Sorts a behaviour into its phase of the frame by comparing its kind key with two fixed lists,
 * and returns the phase as a plain byte.
 */
#include "content/GameTick.h"

#include "engine/ui/SafeArea.h"
#include "game/GameManager.h"
#include "services/AdsSDK.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterSpawner.h"
#include "ui/AdOverlay.h"
#include "ui/PanelDim.h"
#include "ui/Tutorials.h"

namespace parkhaven::content {

namespace {
template <typename... Kinds>
bool OneOf(const engine::Behaviour& b) {
    const void* kind = b.KindKey();
    return ((kind == &Kinds::kindKey) || ...);
}
} // namespace

std::uint8_t TickPhaseOf(const engine::Behaviour& behaviour) {
    // A kind on neither list stays in Park, so a behaviour meant for another phase has to be named
    // below.
    TickPhase phase = TickPhase::Park;
    if (OneOf<GameManager, CharacterSpawner, CarSpawner>(behaviour)) {
        phase = TickPhase::Controller;
    } else if (OneOf<Tutorials, PanelDim, AdsSDK, AdOverlay, engine::SafeArea>(behaviour)) {
        phase = TickPhase::Screen;
    }
    return static_cast<std::uint8_t>(phase);
}

} // namespace parkhaven::content
