// One frame of the game, in one place. Engine::Step runs a frame: the clock, the input, the
// downloads that finished, the physics steps owed (each calling the behaviours' FixedUpdate),
// then the behaviours' Start and Update, the animators, the timers, the ads, the timed sequences,
// the tweens, the path followers and the walkers' navigation, the objects destroyed, the save's
// commit when it is due. The behaviours' handlers run phase by phase in the order below, and in
// each phase in the order they were made:
//
//   Controller  the game's controller (GameManager: the coin display, the player-level tick, the
//               offers' and the campaign's timers, the stats tab, the island's ad break) and the
//               spawners of visitors and cars that it switches on
//   Park        everything of the park, in making order: its islands and enclosures with their
//               animals, the cameras (the close-up's too), the roads and paths with the cars and
//               visitors on them, the ship and the helicopter (what the park makes as it runs
//               comes last)
//   Screen      what the screen shows over the park: the tutorials, the panels' dimming, the ads
//               and their overlay, the cut-outs' safe area
//
// The screen comes after the park, so that it shows the park as this frame left it.
#pragma once

#include <cstdint>

namespace engine {
class Behaviour;
}

namespace parkhaven::content {

enum class TickPhase : std::uint8_t { Controller, Park, Screen };

// The phase of `behaviour` (Scene::SetTickPhases).
std::uint8_t TickPhaseOf(const engine::Behaviour& behaviour);

} // namespace parkhaven::content
