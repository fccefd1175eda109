// A small API for making scenes: the game's scenes are built with it, and so are the tests'
// fixture scenes.
#pragma once

#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"

#include <glm/glm.hpp>
#include <string>

namespace parkhaven::content {

// Where a widget sits in its parent: anchors, pivot, position and size in canvas units.
struct Layout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};

    // A widget of `size` pinned at the anchor point `anchor` (0..1 in the parent), offset by `position`.
    static Layout At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        return {anchor, anchor, anchor, position, size};
    }
    // A widget that fills its parent, less `inset` on every side.
    static Layout Fill(float inset = 0.0f) {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * inset, -2.0f * inset}};
    }
};

// Colours used across the scenes.
namespace colors {
inline constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 ink{0.13f, 0.16f, 0.22f, 1.0f};
inline constexpr glm::vec4 gold{1.0f, 0.82f, 0.25f, 1.0f};
inline constexpr glm::vec4 panel{0.10f, 0.18f, 0.30f, 0.85f};
inline constexpr glm::vec4 barBack{0.05f, 0.08f, 0.14f, 0.9f};
inline constexpr glm::vec4 barFill{0.35f, 0.85f, 0.40f, 1.0f};
inline constexpr glm::vec4 button{0.98f, 0.60f, 0.15f, 1.0f};
} // namespace colors

class Builder {
public:
    explicit Builder(engine::Scene& target) : scene(target) {}

    engine::Scene& scene;

    // An empty object.
    engine::Object* Node(std::string name, engine::Object* parent = nullptr,
                         glm::vec3 position = glm::vec3(0.0f));
    // A solid: a unit shape scaled to `scale`, in `color`.
    engine::Object* Solid(std::string name, engine::Object* parent, engine::ShapeKind kind,
                          glm::vec3 position, glm::vec3 scale, glm::vec4 color);

    // A canvas at the root, and widgets on it.
    engine::Object* Canvas(std::string name = "Canvas");
    engine::Object* Widget(std::string name, engine::Object* parent, const Layout& layout);
    engine::Image* Panel(std::string name, engine::Object* parent, const Layout& layout, glm::vec4 color,
                         float cornerRadius = 24.0f);
    engine::Image* Picture(std::string name, engine::Object* parent, const Layout& layout, std::string sprite,
                           glm::vec4 color = colors::white);
    engine::Text* Label(std::string name, engine::Object* parent, const Layout& layout, std::string text,
                        float fontSize = 48.0f, glm::vec4 color = colors::white,
                        engine::TextAlign align = engine::TextAlign::Center);
    // A button: a rounded panel with a label of `caption` (no label for an empty caption).
    engine::Button* Button(std::string name, engine::Object* parent, const Layout& layout,
                           std::string caption, glm::vec4 color = colors::button, float fontSize = 44.0f);
    engine::Slider* Slider(std::string name, engine::Object* parent, const Layout& layout, float value);
    // A filled image on a dark back: returns the fill image, a child of the back, itself a child of `parent`.
    engine::Image* Bar(std::string name, engine::Object* parent, const Layout& layout, float fill,
                       glm::vec4 fillColor = colors::barFill);
};

} // namespace parkhaven::content
