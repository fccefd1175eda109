// The visitors' ship: it shows the hull that fits the group, stops at its landing for two seconds
// a visitor while the group gets off one by one every two seconds, and sails on.
#pragma once

#include "engine/paths/PathFollowerHooks.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {
class PathFollower;
}

namespace parkhaven {

class ShipHandler final : public engine::BehaviourOf<ShipHandler>, public engine::PathFollowerHooks {
public:
    static constexpr const char* createTimer = "CreateCharacter";

    std::int32_t pointNumber = 0; // the landing's waypoint
    float timeToPause = 0.0f;
    static std::int32_t noOfVisitors;
    engine::Ref<engine::Object> character;
    engine::Ref<engine::Object> initalPoint;
    engine::Ref<engine::Object> pathOfEntry;
    engine::PathFollower* sM = nullptr;
    std::int32_t x = 0;

    // The ship's child shown for a group of `visitors`.
    static std::int32_t VariantFor(std::int32_t visitors);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitRefs(engine::RefVisitor& v) override { v(character, initalPoint, pathOfEntry); }

    void OnReachPoint(int index) override;
    // The end of the ship's way: the trip is over and the ship goes away until it is sent again.
    void OnReachEnd() override;
    void CreateCharacter();
};

} // namespace parkhaven
