// The campaigns' objects that the scene fills, and the one that runs (office/Campaigns works on them).
#pragma once

#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Object;
} // namespace engine

namespace parkhaven {

// The campaigns' objects, filled by the scene (each campaign's buy button, with its price label
// on child 0, and its bar, whose child 0 carries the progress), their lengths in seconds, and the
// one that runs.
struct CampaignsFields {
    std::vector<engine::Ref<engine::Object>> marketingActiveBtns, marketingbars;
    std::vector<std::int32_t> timeofBar;
    std::int32_t runningCampaign = -1;
    double campaignStartedAt = 0.0, campaignSeconds = 0.0; // game time of its purchase; its length
};

} // namespace parkhaven
