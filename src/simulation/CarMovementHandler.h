// A car on the roads: at the end of its entry road it asks for a parking place; at the end of a
// road out (the no-parking exits, "Parking Exit") it is removed. On every road it keeps behind
// what stands or is held ahead of it (ParkingLot), stopping and going on as that clears.
#pragma once

#include "engine/paths/PathFollowerHooks.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class PathFollower;
}

namespace parkhaven {

class ParkingLot;

class CarMovementHandler final : public engine::BehaviourOf<CarMovementHandler>,
                                 public engine::PathFollowerHooks {
public:
    engine::PathFollower* sM = nullptr;
    std::vector<std::string> carNoParkingExitPathNames; // by entry road; each contains "Parking Enter Exit"
    engine::Ref<engine::Object> currentMove;
    std::int32_t entryPath = 0;
    engine::Ref<engine::Object> waypointManager;
    double arrivedAt = -1.0; // game time at which the car started on its road; -1 before
    float roadSpeed = 0.0f;  // the follower's speed when nothing is in the way

    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& v) override { v(currentMove, waypointManager); }

    // Whether the car stands because something is in its way on the road.
    bool Held() const { return held; }

    void OnReachEnd() override;
    // The lot is full: away by the no-parking exit of the car's entry road.
    void NoParkingExit();

private:
    void Attach();
    bool held = false;
    std::size_t probeHint = 0; // where on its road's curve the last look ahead was
    engine::Ref<ParkingLot> lotRef;
};

} // namespace parkhaven
