// The ship of the ship offer. It sails in from where the offer placed it, waits at its landing
// while its group of visitors gets off (one every 2 s, `noOfVisitors` in all, for 2 s each), and
// sails on out of sight, where it is put away.
#pragma once

#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace parkhaven {

class ShipHandler final : public engine::BehaviourOf<ShipHandler> {
public:
    static std::int32_t noOfVisitors; // the group of the current ship offer

    glm::vec3 landing{0.0f}; // local positions: the landing and where the ship leaves the view
    glm::vec3 away{0.0f};
    float speed = 20.0f;      // units a second
    float timeToPause = 0.0f; // 2 x noOfVisitors, set when the voyage starts
    std::int32_t x = 0;       // visitors off so far

    enum class Phase { Idle, SailingIn, AtLanding, SailingOn };
    Phase CurrentPhase() const { return phase; }
    static const char* PhaseName(Phase phase);

    // Starts the voyage from the ship's present position.
    void StartVoyage();
    void Update() override;

private:
    bool MoveTowards(const glm::vec3& goal);
    Phase phase = Phase::Idle;
    double pausedUntil = 0.0;
    double nextVisitor = 0.0;
};

} // namespace parkhaven
