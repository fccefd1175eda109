// Script addresses of the controller's fields: "GameManager.UEB1upgrade" names the object that
// field refers to, "GameManager.buyIsland[3]" the fourth entry of a list field.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace parkhaven::app {

inline constexpr std::string_view controllerPrefix = "GameManager.";

// Whether `address` names a controller field rather than an object path.
bool IsControllerField(std::string_view address);
// Whether `address` names a field the controller has, in the form its kind asks (an entry [N] of
// a list, none of a single reference), before any scene runs; false with `error` when not.
bool CheckControllerField(std::string_view address, std::string& error);
// The object that the field at `address` refers to; null with `error` when there is no such
// field or entry, or it refers to nothing.
engine::Object* FindControllerField(const engine::Scene& scene, std::string_view address, std::string& error);

} // namespace parkhaven::app
