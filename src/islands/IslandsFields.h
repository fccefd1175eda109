// The islands' objects that the scene fills (islands/Islands works on them).
#pragma once

#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Object;
} // namespace engine

namespace parkhaven {

// The islands' objects, filled by the scene: each island's area (enclosure, stages, boardwalk)
// and animal group, then the areas of the parking lot, the ticket office (the "home" view, the
// second-to-last entry) and the office; the shops; the ticket office's variants and their
// entrances; the office's button for each island and the sprite of a bought one.
struct IslandsFields {
    std::vector<engine::Ref<engine::Object>> areas;
    std::vector<engine::Ref<engine::Object>> shops, animals, offices, entrances;
    std::vector<engine::Ref<engine::Button>> buyIsland;
    std::string done;
    bool moveCameraToArea = false; // the next showing flies the camera to the newest island
};

} // namespace parkhaven
