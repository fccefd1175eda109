// SDL's mouse, wheel, touch and key events as the engine sees them. The left mouse button is
// one finger (a drag pans); the wheel (a small step a notch, up zooms in), or a drag with the
// right button (up zooms in, down out), is a pinch whose first finger rests at the pointer, so
// that it zooms about the point there without panning; real fingers are fingers. The left button, or the
// first finger down, is also the pointer, which presses and releases buttons and colliders in the scene as
// the events come. Esc and a phone's back key call the game's back handler.
#pragma once

#include "engine/input/PointerDispatch.h"
#include "engine/input/TouchTracker.h"

#include <SDL.h>
#include <functional>
#include <glm/vec2.hpp>
#include <map>

namespace engine {
class Engine;
}

namespace parkhaven {

class InputTranslator {
public:
    explicit InputTranslator(SDL_Window* sdlWindow) : window(sdlWindow) {}

    void Handle(const SDL_Event& event, engine::Engine& engine, const std::function<void()>& onBack);
    // Before a frame's step: the frame's touches, the pointer and the screen size go to the engine.
    void FeedInput(engine::Engine& engine);

private:
    glm::vec2 PixelSize() const;
    // SDL's window points (from the top left) to drawable pixels from the bottom left.
    glm::vec2 FromWindowPoint(int x, int y) const;
    void PointerDown(engine::Engine& engine, glm::vec2 p);
    void PointerMove(engine::Engine& engine, glm::vec2 p);
    void PointerUp(engine::Engine& engine, glm::vec2 p);
    void LetGo(); // the window lost the focus: everything held is let go of, without a click
    void Wheel(float notches);
    void EndWheelPinchIfIdle();
    // Where a mouse pinch's second finger lies for its first at `fingerA`, spread by `spread`.
    glm::vec2 PinchFingerB(glm::vec2 fingerA, float spread) const;
    void Finger(const SDL_TouchFingerEvent& finger, Uint32 type, engine::Engine& engine);

    SDL_Window* window;
    engine::TouchTracker touches;
    engine::PointerDispatch pointer;
    glm::vec2 mouse{0.0f}; // the pointer, in pixels from the bottom left
    bool leftDown = false;
    bool rightDown = false;
    glm::vec2 dragAnchor{0.0f}; // where a right-button drag began
    bool wheelPinch = false;
    float wheelSpread = 0.0f; // how far the notches so far have spread the fingers
    glm::vec2 wheelCentre{0.0f};
    Uint32 lastWheel = 0;
    std::map<SDL_FingerID, int> fingers; // SDL's finger ids to the engine's
    SDL_FingerID primaryFinger = 0;
    bool primaryDown = false;
    int nextFinger = 0;
};

} // namespace parkhaven
