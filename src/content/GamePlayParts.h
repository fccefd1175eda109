// The parts of the "GamePlay" scene, each built by its own function: the park in the world, the
// heads-up display and the panels. Each fills the controller fields that refer to what it makes.
#pragma once

#include "content/Builder.h"

#include <functional>
#include <string>

namespace engine {
class Engine;
}
namespace parkhaven {
class GameManager;
}

namespace parkhaven::content {

// The islands, the entrance island with the parking lot, the ticket office, the office and the
// shops, the tutorial arrows, the offers' helicopter and ship, the cameras and the light.
void BuildPark(Builder& b, GameManager& gm);
// The park's traffic: the paths, the parking points, the visitor and car templates, the ship, the
// helicopter and the water's splash (content/Traffic.cpp).
void BuildTraffic(Builder& b, GameManager& gm);
// Marks the walkable surfaces and the obstacles of the walkable mesh in the whole park, once the
// park's objects are built (content/Walkable.cpp).
void MarkWalkableSurfaces(Builder& b);
// The camera that follows the tutorial car and its visitor; off until they come. Built before
// the main camera, it is the view while it is on.
engine::Object* BuildFollowCamera(Builder& b);
// The balance, the player level, the home button and the offers' buttons.
void BuildHud(Builder& b, GameManager& gm, engine::Object* canvas);
// Points the cars' coin pop-ups at `screenPoint` (on the heads-up display): they fly there
// (content/Traffic.cpp).
void AimCarCoins(Builder& b, engine::Object* screenPoint);
// The upgrade panel, the office panel, the small panels, the tutorial panel and its hands.
void BuildPanels(Builder& b, GameManager& gm, engine::Object* canvas);
// The text size and reduced motion settings, the cover of a camera cut, and the safe-area fitting
// of everything on the canvas (built last, when the canvas holds all it will).
void BuildAccessibility(Builder& b, GameManager& gm, engine::Object* canvas);

// The offers' helicopter and ship, and the helicopter's landing pad.
void BuildOfferVehicles(Builder& b, GameManager& gm);
// The offers' and services' buttons, the settings' links, the ad mediation, the no-video notice and
// the cross-promotion slots.
void BuildOffers(Builder& b, GameManager& gm, engine::Engine& engine, engine::Object* canvas);
// Moves the small panels (each over its dim) over everything built on the canvas before, the
// heads-up display's later buttons included; the no-video notice and the note of a purchase the
// balance does not cover stay over them.
void RaiseSmallPanels(GameManager& gm, engine::Object* canvas);

// Makes the button call `handler` on a click; `name` says which handler that is
// (e.g. "GameManager.OnClickBuyIsland").
void Bind(engine::Button& button, std::string name, std::function<void()> handler);

// Canvas units of the panels (the canvas is 1080 x 1920).
namespace ui {
inline constexpr glm::vec2 panelSize{1020.0f, 1250.0f};
inline constexpr float panelBottom = 30.0f;
inline constexpr float rowTop = 460.0f; // the first upgrade row's top, below the panel's top
inline constexpr float rowHeight = 240.0f;
inline constexpr float rowPitch = 255.0f;
inline constexpr glm::vec2 rowSize{960.0f, rowHeight};
inline constexpr glm::vec2 buySize{230.0f, 130.0f};
inline constexpr float buyInset = 20.0f;      // from the row's right edge
inline constexpr float rowTextX = 180.0f;     // a row's title and lines, right of its icon
inline constexpr float rowTextWidth = 520.0f; // and left of its buy button
} // namespace ui

} // namespace parkhaven::content
