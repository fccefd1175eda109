/*
 * Turns pointer presses, moves and releases into widget and behaviour calls, holding one press at
 * a time. Down asks the canvas first and casts a ray into the scene when no widget is hit; what it
 * finds is kept in a Ref until Up. Move feeds a held slider, and Up empties the held state and
 * then tells the button or the object. The entry points check through SameScene that the held
 * press belongs to the scene they are given, and drop it if not.
 */
#include "engine/input/PointerDispatch.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Widgets.h"

#include <algorithm>

namespace engine {

namespace {

// The nearest component of type T on `object` or above it.
template <typename T>
T* InParents(Object* object) {
    // The search starts at the object itself, so a hit on a button's label, a child of the button,
    // still finds the button.
    for (Object* o = object; o; o = o->Parent()) {
        if (T* found = o->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <typename Handler>
void CallBehaviours(Object& object, Handler handler) {
    // A handler may add components: call a snapshot.
    for (Behaviour* behaviour : object.GetComponents<Behaviour>()) {
        // Asked just before the call, so a behaviour that an earlier handler has switched off is
        // skipped.
        if (behaviour->IsActiveAndEnabled()) {
            handler(*behaviour);
        }
    }
}

// Maps the pixel back into the slider's own rectangle and turns its x into a share of the width.
// With rect.x -100, width 200 and a local x of 50, t is 0.75, which on a range of 0 to 10 sets
// 7.5. A point past either end gives the minimum or maximum; an empty width is left alone, as it
// would divide by zero.
void DragSlider(Slider& slider, glm::vec2 point, glm::vec2 screen) {
    const auto placement = CanvasLayout::Place(*slider.GetObject(), screen);
    if (!placement || placement->rect.width <= 0.0f) {
        return;
    }
    const glm::vec2 local = glm::vec2(glm::inverse(placement->toScreen) * glm::vec3(point, 1.0f));
    const float t = std::clamp((local.x - placement->rect.x) / placement->rect.width, 0.0f, 1.0f);
    slider.SetValue(slider.minValue + t * (slider.maxValue - slider.minValue));
}

// The pointer that handlers read is where this event happened, not where the last frame left it.
void SetPointer(Scene& scene, glm::vec2 point) {
    if (Engine* engine = scene.GetEngine()) {
        engine->GetInput().SetPointer(point);
    }
}

} // namespace

// Not a plain test: on a mismatch it forgets the old press, with no release sent, and takes
// `scene` as the current one.
bool PointerDispatch::SameScene(const Scene& scene) {
    if (current != &scene || currentSerial != scene.Serial()) {
        Reset();
        current = &scene;
        currentSerial = scene.Serial();
        return false;
    }
    return true;
}

Button* PointerDispatch::PressedButton() const {
    return pressedButton.Get();
}

Slider* PointerDispatch::DraggedSlider() const {
    return draggedSlider.Get();
}

void PointerDispatch::Reset() {
    pressedObject = {};
    pressedButton = {};
    draggedSlider = {};
    current = nullptr;
}

void PointerDispatch::Down(Scene& scene, glm::vec2 point, glm::vec2 screen) {
    SetPointer(scene, point);
    if (SameScene(scene)) {
        Up(scene, point, screen); // a second press without a release: end the first
    }
    current = &scene;
    currentSerial = scene.Serial();

    if (Object* target = CanvasLayout::RaycastTarget(scene, point, screen)) {
        // The user interface takes the press, whether or not something on it reacts.
        if (Slider* slider = InParents<Slider>(target); slider && slider->interactable) {
            draggedSlider = slider;
            // A slider that is not interactable falls through to here, so a button above it can
            // still take the press.
            DragSlider(*slider, point, screen);
        } else if (Button* button = InParents<Button>(target);
                   button && button->GetObject()->ActiveInHierarchy()) {
            // Held also when it cannot be clicked: its release says why (Button::Press).
            button->pressed = button->CanClick();
            pressedButton = button;
        }
        return;
    }

    const Camera* camera = CameraMath::Main(scene);
    if (!camera) {
        return;
    }
    RaycastHit hit;
    if (Physics::Raycast(scene, CameraMath::ScreenPointToRay(*camera, screen, point), hit, camera->farClip)) {
        // Recorded before the handlers run, so PressedObject() already answers inside
        // OnPointerDown.
        pressedObject = hit.object;
        CallBehaviours(*hit.object, [](Behaviour& b) { b.OnPointerDown(); });
    }
}

void PointerDispatch::PressOn(Scene& scene, Object& target, glm::vec2 point, glm::vec2 screen) {
    if (SameScene(scene)) {
        Up(scene, point, screen);
    }
    current = &scene;
    currentSerial = scene.Serial();
    SetPointer(scene, point);
    // Tested after the Up above, because its release handlers may have destroyed the target.
    if (target.IsDestroyed() || &target.GetScene() != &scene) {
        return;
    }
    pressedObject = &target;
    CallBehaviours(target, [](Behaviour& b) { b.OnPointerDown(); });
}

void PointerDispatch::Move(Scene& scene, glm::vec2 point, glm::vec2 screen) {
    if (!SameScene(scene)) {
        return;
    }
    SetPointer(scene, point);
    // Asked on each move: a slider made non-interactable during a drag stops following the
    // pointer.
    if (Slider* slider = draggedSlider.Get(); slider && slider->interactable) {
        DragSlider(*slider, point, screen);
    }
}

void PointerDispatch::Up(Scene& scene, glm::vec2 point, glm::vec2 screen) {
    if (!SameScene(scene)) {
        return;
    }
    SetPointer(scene, point);
    // The held state is emptied before any handler runs, so a handler that starts or ends a press
    // does not release this one twice.
    Ref<Object> object = std::exchange(pressedObject, {});
    Ref<Button> buttonRef = std::exchange(pressedButton, {});
    draggedSlider = {};

    if (Button* button = buttonRef.Get()) {
        button->pressed = false;
        Object* target = CanvasLayout::RaycastTarget(scene, point, screen);
        // Lifting the pointer elsewhere releases the button without pressing it.
        if (target && InParents<Button>(target) == button) {
            button->Press();
        }
    }
    if (Object* pressed = object.Get(); pressed && !pressed->IsDestroyed()) {
        CallBehaviours(*pressed, [](Behaviour& b) { b.OnPointerUp(); });
    }
}

} // namespace engine
