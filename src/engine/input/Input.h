// This frame's touches and pointer, as a front end reports them. The engine reads them; the
// game asks for touch count, position, movement and phase.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};      // screen pixels, origin at the bottom left
    glm::vec2 deltaPosition{0.0f}; // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    int TouchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int index) const { return touches.at(static_cast<std::size_t>(index)); }
    glm::vec2 PointerPosition() const { return pointer; }
    glm::vec2 ScreenSize() const { return screen; }

    // Set by the front end before each frame.
    void SetTouches(std::vector<Touch> frameTouches) { touches = std::move(frameTouches); }
    void SetPointer(glm::vec2 position) { pointer = position; }
    void SetScreenSize(glm::vec2 size) { screen = size; }

private:
    std::vector<Touch> touches;
    glm::vec2 pointer{0.0f};
    glm::vec2 screen{540.0f, 960.0f};
};

} // namespace engine
