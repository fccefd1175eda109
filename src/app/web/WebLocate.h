// Where on the screen a finger lands on a widget or an item of the park, for the page's tests:
// they drive the game with real touches and find their points here, as a player finds them by eye.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace parkhaven::app {

// `what` is an object path (Canvas/HomeButton), a controller field (GameManager.UEB1upgrade) or
// "item N" (an item of the park by its number). The answer is JSON: {"x", "y"} in pixels from the
// bottom left, with the screen's "width" and "height", and "shown" (the widget is active, or the
// item's centre is on the screen); or {"error": why}.
std::string Locate(engine::Engine& engine, const std::string& what);

} // namespace parkhaven::app
