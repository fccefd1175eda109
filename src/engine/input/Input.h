// This frame's touches and pointer, as a front end reports them. The engine reads them; the
// game asks for touch count, position, movement and phase.
#pragma once

#include <algorithm>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

// How far a screen's cut-outs (a notch, rounded corners, a home bar) reach in from each edge, in
// pixels. A desktop window has none.
struct ScreenInsets {
    float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};      // screen pixels, origin at the bottom left
    glm::vec2 deltaPosition{0.0f}; // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    // It went down on a widget that takes presses (a panel, the dim behind one, a button): the
    // user interface has it, not the scene behind, for as long as it lasts.
    bool beganOverUi = false;
};

class Input {
public:
    int TouchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int index) const { return touches.at(static_cast<std::size_t>(index)); }
    glm::vec2 PointerPosition() const { return pointer; }
    glm::vec2 ScreenSize() const { return screen; }
    ScreenInsets SafeInsets() const { return insets; }
    // The part of the screen that no cut-out covers: x, y of its bottom-left corner and its size,
    // in pixels. Insets larger than the screen leave an empty area at the middle.
    glm::vec4 SafeArea() const {
        const float left = std::clamp(insets.left, 0.0f, screen.x);
        const float bottom = std::clamp(insets.bottom, 0.0f, screen.y);
        const float width = std::max(0.0f, screen.x - left - std::max(0.0f, insets.right));
        const float height = std::max(0.0f, screen.y - bottom - std::max(0.0f, insets.top));
        return {left, bottom, width, height};
    }

    // Set by the front end before each frame.
    void SetTouches(std::vector<Touch> frameTouches) { touches = frontEnd = std::move(frameTouches); }
    void SetPointer(glm::vec2 position) { pointer = position; }
    void SetScreenSize(glm::vec2 size) { screen = size; }
    // The screen's cut-outs (a phone's, or simulated ones for screenshots and tests).
    void SetSafeInsets(ScreenInsets set) { insets = set; }
    // Fingers of a script (or a tool) for the next frame only, after the front end's own.
    void InjectTouches(std::vector<Touch> extra) { injected = std::move(extra); }
    // Called by the engine as a frame begins: the front end's touches and the injected ones.
    void BeginFrame() {
        touches = frontEnd;
        touches.insert(touches.end(), injected.begin(), injected.end());
        injected.clear();
    }
    // Called by the engine once the frame's touches are in: `overUi(position)` says whether a
    // widget that takes presses lies under a point; each touch that begins now is marked by it,
    // and a later phase of the same finger keeps the mark.
    template <typename OverUi>
    void MarkTouchesOverUi(OverUi overUi) {
        for (Touch& touch : touches) {
            if (touch.phase == TouchPhase::Began) {
                touch.beganOverUi = overUi(touch.position);
                std::erase(fingersOverUi, touch.fingerId);
                if (touch.beganOverUi) {
                    fingersOverUi.push_back(touch.fingerId);
                }
            } else {
                touch.beganOverUi = std::find(fingersOverUi.begin(), fingersOverUi.end(), touch.fingerId) !=
                                    fingersOverUi.end();
                if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                    std::erase(fingersOverUi, touch.fingerId);
                }
            }
        }
    }

private:
    std::vector<Touch> touches;  // this frame's
    std::vector<Touch> frontEnd; // as the front end last set them
    std::vector<Touch> injected;
    std::vector<int> fingersOverUi; // fingers still down that began over a widget
    glm::vec2 pointer{0.0f};
    glm::vec2 screen{540.0f, 960.0f};
    ScreenInsets insets;
};

} // namespace engine
