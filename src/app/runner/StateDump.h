// The game's state as JSON: every saved key with its kind and value, the text of every label and
// the state of every button by object path, the active objects under the canvas, and game time.
// The same state always gives the same text, byte for byte.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace parkhaven::app {

std::string StateJson(engine::Engine& engine);
// Writes StateJson to `file`; false (with `error` set) when it cannot be written.
bool WriteState(engine::Engine& engine, const std::filesystem::path& file, std::string& error);

} // namespace parkhaven::app
