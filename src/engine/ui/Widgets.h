// The user-interface widgets: rect layout on a canvas, text labels, images, buttons, sliders,
// and a text label placed in the 3D scene.
#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A rectangle in canvas units: x to the right, y up, from the canvas's bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Layout of a widget inside its parent's rect, by anchors (fractions of the parent), a pivot,
// a position of the pivot relative to the anchors and a size added to the anchors' span.
class RectTransform final : public ComponentOf<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    Rect Compute(const Rect& parent) const;
};

// The root of a user interface. Its reference resolution is the canvas's size in canvas units;
// a front end scales it to the window, matching the width or the height by `matchHeight`.
class Canvas final : public ComponentOf<Canvas> {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchHeight = 0.5f;
    int sortingOrder = 0;
    float bottomInset = 0.0f; // canvas units left free at the bottom (an ad banner's strip)
    // The player's text size (1 = as designed): labels grow by it as far as their rects allow.
    float textScale = 1.0f;
};

enum class TextAlign { Left, Center, Right };

class Text final : public ComponentOf<Text> {
public:
    std::string text;
    float fontSize = 40.0f;
    glm::vec4 color{1.0f};
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };

class Image final : public ComponentOf<Image> {
public:
    std::string sprite; // a name the sprite library knows, or empty for a plain panel
    glm::vec4 color{1.0f};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f; // 0 to 1, for filled images
    float cornerRadius = 0.0f;
    bool raycastTarget = true;

    void SetFillAmount(float amount);
    // Sizes the widget to its sprite's own size.
    void SetNativeSize();
};

// A clickable widget. A click reaches the listeners only when the button is interactable and its
// object is active, as it would for a player.
class Button final : public ComponentOf<Button> {
public:
    using Listener = std::function<void()>;

    bool interactable = true;
    bool pressed = false; // held down by a pointer right now (for drawing)

    // Adds a click listener; the id removes it again. The name (e.g. "GameManager.OnClickHome")
    // says what it calls, for state dumps; empty for a listener nobody named.
    int AddListener(Listener listener, std::string name = {});
    void RemoveListener(int id);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return listeners.size(); }
    // The listeners' names, in the order they are called.
    std::vector<std::string> ListenerNames() const;

    bool CanClick() const;
    // Clicks the button as a player would; false (and nothing happens) when it cannot be clicked.
    bool Click();

    // Listeners told of a player's press the button cannot take (it shows, but is not
    // interactable), so that the game can say why; named as click listeners are.
    int AddRefusedListener(Listener listener, std::string name = {});
    std::vector<std::string> RefusedListenerNames() const;
    // A player's press and release on the button: a click when it can be clicked; when it shows
    // but is not interactable, its refused listeners hear of it. True when it clicked.
    bool Press();

private:
    struct Entry {
        int id;
        Listener listener;
        std::string name;
    };
    static std::vector<std::string> Names(const std::vector<Entry>& entries);
    std::vector<Entry> listeners, refusedListeners;
    int nextId = 1;
};

class Slider final : public ComponentOf<Slider> {
public:
    using Listener = std::function<void(float)>;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;

    float Value() const { return value; }
    // Sets the value (clamped to the range) and tells the listeners when it changed.
    void SetValue(float v);
    // Sets the value without telling anyone (a scene or panel setting it up).
    void SetValueWithoutNotify(float v);
    int AddListener(Listener listener);
    void RemoveListener(int id);

private:
    float value = 0.0f;
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
};

// A text label in the 3D scene, turned to face the camera.
class TextLabel3D final : public ComponentOf<TextLabel3D> {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float size = 1.0f; // world height of a line
};

} // namespace engine
