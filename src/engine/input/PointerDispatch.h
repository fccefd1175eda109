// Sends the pointer (the mouse, or the first finger) into the scene. A press over a widget goes
// to the user interface: a button under it is held down and is pressed (Button::Press: clicked,
// or told of a press it cannot take) if the pointer is lifted over it again; a slider under it
// follows the pointer. A press anywhere else is cast as a ray
// from the main camera: the object whose box collider it hits first gets OnPointerDown on its
// behaviours, and OnPointerUp when the pointer is lifted, wherever that is.
#pragma once

#include <cstdint>

#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

namespace engine {

class Scene;
class Button;
class Slider;

class PointerDispatch {
public:
    // Points are screen pixels from the bottom-left corner of a screen `screen` pixels large.
    void Down(Scene& scene, glm::vec2 point, glm::vec2 screen);
    void Move(Scene& scene, glm::vec2 point, glm::vec2 screen);
    void Up(Scene& scene, glm::vec2 point, glm::vec2 screen);
    // A press at `point` that lands on `target` whatever lies under the point (a tool reaching an
    // object the camera does not show); the release is an ordinary Up.
    void PressOn(Scene& scene, Object& target, glm::vec2 point, glm::vec2 screen);
    // Forgets the press in progress without touching its scene (the scene has ended).
    void Reset();

    // What the press in progress landed on (empty when nothing is held).
    Object* PressedObject() const { return pressedObject.Get(); }
    Button* PressedButton() const;
    Slider* DraggedSlider() const;

private:
    bool SameScene(const Scene& scene);

    const Scene* current = nullptr;
    std::uint64_t currentSerial = 0; // a new scene may reuse the old one's address
    Ref<Object> pressedObject;
    Ref<Button> pressedButton;
    Ref<Slider> draggedSlider;
};

} // namespace engine
