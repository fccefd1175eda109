// The stage set of the parking lot, the ticket office and a few other places: alternative
// models, the object's children, of which the level shows exactly one.
#pragma once

#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <string>

namespace parkhaven {

class EliteUpdateSystem final : public engine::BehaviourOf<EliteUpdateSystem> {
public:
    std::string id; // the level key read at start ("101", "102", "102count")

    void Start() override;

    // Shows the child for the level stored under the key `no`.
    void LevelUpdated(const std::string& no);
    // Makes child `no` the only active child.
    void ActivateChild(std::int32_t no);
};

} // namespace parkhaven
