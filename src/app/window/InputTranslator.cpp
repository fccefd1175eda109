#include "app/window/InputTranslator.h"

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace parkhaven {

namespace {

// Finger ids of the touches the mouse makes, and where real fingers' ids start.
constexpr int mouseFinger = 0;
constexpr int pinchFingerA = 1;
constexpr int pinchFingerB = 2;
constexpr int firstTouchFinger = 10;

// A mouse pinch (the wheel, or a drag with the right button): the first finger rests at the
// pointer, so the zoom keeps the point under it in place; the second one lies a screen's width
// plus `pinchSpread` to its right, off the screen, where no widget can take it, and moves along
// that line: further out zooms in, back in zooms out.
constexpr float pinchSpread = 240.0f;         // how far the second finger can come back in
constexpr float wheelNotch = 6.0f;            // pixels the fingers spread per notch: a tenth of the zoom
constexpr float dragSpreadPerPixel = 0.3f;    // per pixel of a right-button drag up (down: back in)
constexpr Uint32 wheelPinchEndsAfterMs = 200; // a pause in the wheel lifts the fingers

} // namespace

glm::vec2 InputTranslator::PixelSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

glm::vec2 InputTranslator::FromWindowPoint(int x, int y) const {
    int w = 1;
    int h = 1;
    SDL_GetWindowSize(window, &w, &h);
    const glm::vec2 pixels = PixelSize();
    return {static_cast<float>(x) * pixels.x / static_cast<float>(std::max(w, 1)),
            (static_cast<float>(h) - static_cast<float>(y)) * pixels.y / static_cast<float>(std::max(h, 1))};
}

void InputTranslator::PointerDown(engine::Engine& engine, glm::vec2 p) {
    if (engine::Scene* scene = engine.ActiveScene()) {
        pointer.Down(*scene, p, PixelSize());
    }
}

void InputTranslator::PointerMove(engine::Engine& engine, glm::vec2 p) {
    if (engine::Scene* scene = engine.ActiveScene()) {
        pointer.Move(*scene, p, PixelSize());
    }
}

void InputTranslator::PointerUp(engine::Engine& engine, glm::vec2 p) {
    if (engine::Scene* scene = engine.ActiveScene()) {
        pointer.Up(*scene, p, PixelSize());
    }
}

void InputTranslator::LetGo() {
    touches.CancelAll();
    if (engine::Button* held = pointer.PressedButton()) {
        held->pressed = false;
    }
    pointer.Reset();
    leftDown = rightDown = wheelPinch = primaryDown = false;
    fingers.clear();
}

glm::vec2 InputTranslator::PinchFingerB(glm::vec2 fingerA, float spread) const {
    return fingerA + glm::vec2(PixelSize().x + pinchSpread + std::max(spread, -pinchSpread), 0.0f);
}

void InputTranslator::Wheel(float notches) {
    if (!wheelPinch) {
        wheelPinch = true;
        wheelSpread = 0.0f;
        wheelCentre = mouse;
        touches.Down(pinchFingerA, wheelCentre);
        touches.Down(pinchFingerB, PinchFingerB(wheelCentre, wheelSpread));
    }
    // A notch up spreads the fingers (zooms in), a notch down brings them together.
    wheelSpread = std::max(wheelSpread + notches * wheelNotch, -pinchSpread);
    touches.Move(pinchFingerB, PinchFingerB(wheelCentre, wheelSpread));
    lastWheel = SDL_GetTicks();
}

void InputTranslator::EndWheelPinchIfIdle() {
    if (wheelPinch && SDL_GetTicks() - lastWheel > wheelPinchEndsAfterMs) {
        wheelPinch = false;
        touches.Up(pinchFingerA, wheelCentre);
        touches.Up(pinchFingerB, PinchFingerB(wheelCentre, wheelSpread));
    }
}

void InputTranslator::Finger(const SDL_TouchFingerEvent& finger, Uint32 type, engine::Engine& engine) {
    const glm::vec2 size = PixelSize();
    const glm::vec2 p{finger.x * size.x, (1.0f - finger.y) * size.y};
    if (type == SDL_FINGERDOWN) {
        if (fingers.empty()) {
            nextFinger = firstTouchFinger;
        }
        const int id = fingers[finger.fingerId] = nextFinger++;
        touches.Down(id, p);
        if (!primaryDown) {
            // The first finger down is the pointer until it lifts.
            primaryDown = true;
            primaryFinger = finger.fingerId;
            mouse = p;
            PointerDown(engine, p);
        }
        return;
    }
    auto it = fingers.find(finger.fingerId);
    if (it == fingers.end()) {
        return;
    }
    const bool primary = primaryDown && finger.fingerId == primaryFinger;
    if (primary) {
        mouse = p;
    }
    if (type == SDL_FINGERMOTION) {
        touches.Move(it->second, p);
        if (primary) {
            PointerMove(engine, p);
        }
        return;
    }
    touches.Up(it->second, p);
    fingers.erase(it);
    if (primary) {
        primaryDown = false;
        PointerUp(engine, p);
    }
}

void InputTranslator::Handle(const SDL_Event& event, engine::Engine& engine,
                             const std::function<void()>& onBack) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            LetGo();
        }
        break;
    case SDL_KEYDOWN:
        if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) &&
            !event.key.repeat && onBack) {
            onBack();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID) {
            break; // a finger: its own events are handled
        }
        mouse = FromWindowPoint(event.button.x, event.button.y);
        if (event.button.button == SDL_BUTTON_LEFT && !leftDown) {
            leftDown = true;
            touches.Down(mouseFinger, mouse);
            PointerDown(engine, mouse);
        } else if (event.button.button == SDL_BUTTON_RIGHT && !rightDown && !wheelPinch) {
            // (While the wheel's pinch is down the button does nothing: one pinch at a time.)
            rightDown = true;
            dragAnchor = mouse;
            touches.Down(pinchFingerA, dragAnchor);
            touches.Down(pinchFingerB, PinchFingerB(dragAnchor, 0.0f));
        }
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP: {
        const bool motion = event.type == SDL_MOUSEMOTION;
        if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID) {
            break;
        }
        mouse = motion ? FromWindowPoint(event.motion.x, event.motion.y)
                       : FromWindowPoint(event.button.x, event.button.y);
        // A right-button drag: the first finger stays where it went down, and the second one
        // spreads as the pointer goes up and comes back in as it goes down (pixels count from
        // the bottom); a move sideways does nothing.
        const glm::vec2 b = PinchFingerB(dragAnchor, (mouse.y - dragAnchor.y) * dragSpreadPerPixel);
        if (motion) {
            if (leftDown) {
                touches.Move(mouseFinger, mouse);
                PointerMove(engine, mouse);
            }
            if (rightDown) {
                touches.Move(pinchFingerB, b);
            }
        } else if (event.button.button == SDL_BUTTON_LEFT && leftDown) {
            leftDown = false;
            touches.Up(mouseFinger, mouse);
            PointerUp(engine, mouse);
        } else if (event.button.button == SDL_BUTTON_RIGHT && rightDown) {
            rightDown = false;
            touches.Up(pinchFingerA, dragAnchor);
            touches.Up(pinchFingerB, b);
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        float notches =
            event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches; // "natural" scrolling: the wheel reports the other way round
        }
        if (notches != 0.0f && !rightDown) {
            Wheel(notches);
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        Finger(event.tfinger, event.type, engine);
        break;
    default:
        break;
    }
}

void InputTranslator::FeedInput(engine::Engine& engine) {
    EndWheelPinchIfIdle();
    engine::Input& input = engine.GetInput();
    input.SetScreenSize(PixelSize());
    input.SetTouches(touches.Frame());
    input.SetPointer(mouse);
}

} // namespace parkhaven
