// The park's traffic in the state dump: the shared slot lists, the parking counter, visitors and
// cars by state, the coins by source, the ship and the helicopter.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace parkhaven::app {

void AddTraffic(const engine::Scene& scene, nlohmann::json& state);

} // namespace parkhaven::app
