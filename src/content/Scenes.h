// The game's scenes, by name: "Loading" opens the game and loads "GamePlay", the park.
#pragma once

#include <memory>

namespace engine {
class Engine;
class Scene;
} // namespace engine

namespace parkhaven::content {

inline constexpr const char* loadingScene = "Loading";
inline constexpr const char* gamePlayScene = "GamePlay";

std::unique_ptr<engine::Scene> BuildLoading(engine::Engine& engine);
std::unique_ptr<engine::Scene> BuildGamePlay(engine::Engine& engine);

// Makes both scenes known to the engine.
void RegisterScenes(engine::Engine& engine);

} // namespace parkhaven::content
