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

constexpr float wheelPinchStart = 240.0f;         // pixels between the two fingers a wheel pinch starts with
constexpr float wheelStep = 1.15f;                // how much one notch of the wheel spreads them
constexpr Uint32 wheelPinchEndsAfterMs = 200;     // a pause in the wheel lifts the fingers
constexpr glm::vec2 dragPinchOffset{80.0f, 0.0f}; // each finger's offset from a right-button press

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

void InputTranslator::Wheel(float notches) {
    if (!wheelPinch) {
        wheelPinch = true;
        wheelSeparation = wheelPinchStart;
        wheelCentre = mouse;
        touches.Down(pinchFingerA, wheelCentre - glm::vec2(wheelSeparation * 0.5f, 0.0f));
        touches.Down(pinchFingerB, wheelCentre + glm::vec2(wheelSeparation * 0.5f, 0.0f));
    }
    wheelSeparation = std::clamp(wheelSeparation * std::pow(wheelStep, notches), 20.0f, 4000.0f);
    // The first finger stays put and the second one moves: a wheel zooms without panning (a
    // moving first finger would pan the camera as well, as it does for real fingers).
    touches.Move(pinchFingerB, WheelFingerB());
    lastWheel = SDL_GetTicks();
}

glm::vec2 InputTranslator::WheelFingerB() const {
    return wheelCentre + glm::vec2(wheelSeparation - wheelPinchStart * 0.5f, 0.0f);
}

void InputTranslator::EndWheelPinchIfIdle() {
    if (wheelPinch && SDL_GetTicks() - lastWheel > wheelPinchEndsAfterMs) {
        wheelPinch = false;
        touches.Up(pinchFingerA, wheelCentre - glm::vec2(wheelPinchStart * 0.5f, 0.0f));
        touches.Up(pinchFingerB, WheelFingerB());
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
        } else if (event.button.button == SDL_BUTTON_RIGHT && !rightDown) {
            rightDown = true;
            dragAnchor = mouse;
            touches.Down(pinchFingerA, mouse + dragPinchOffset);
            touches.Down(pinchFingerB, mouse - dragPinchOffset);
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
        // A right-button drag: the first finger stays where it went down and the second moves
        // twice the pointer's travel, the other way, so the pair pinches as if both had moved
        // apart, without the first finger's travel panning the camera.
        const glm::vec2 moved = mouse - dragAnchor;
        const glm::vec2 a = dragAnchor + dragPinchOffset;
        const glm::vec2 b = dragAnchor - dragPinchOffset - 2.0f * moved;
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
            touches.Up(pinchFingerA, a);
            touches.Up(pinchFingerB, b);
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        const float notches =
            event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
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
