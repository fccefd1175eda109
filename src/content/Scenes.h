// The game's scenes, by name: "Loading" opens the game and loads "GamePlay", the park.
#pragma once

#include <memory>

namespace engine {
class Engine;
class Scene;
} // namespace engine
namespace parkhaven {
class ParkTable;
}

namespace parkhaven::content {

inline constexpr const char* loadingScene = "Loading";
inline constexpr const char* gamePlayScene = "GamePlay";

std::unique_ptr<engine::Scene> BuildLoading(engine::Engine& engine);
std::unique_ptr<engine::Scene> BuildGamePlay(engine::Engine& engine);
// The park of another table (its islands, prices and counts) than the standard park's.
std::unique_ptr<engine::Scene> BuildGamePlay(engine::Engine& engine, const ParkTable& park);

// Makes both scenes known to the engine.
void RegisterScenes(engine::Engine& engine);

} // namespace parkhaven::content
