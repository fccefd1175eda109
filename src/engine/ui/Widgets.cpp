/*
 * Lays out widgets and runs their listeners. A layout is computed from the parent's rect on each
 * call and nothing is cached, so parents must be computed before their children. Buttons and
 * sliders keep listeners in call order under ids from a counter that is not reused, and they call
 * a copy of the list so that a listener may change the original while it runs.
 */
#include "engine/ui/Widgets.h"

#include "engine/scene/Object.h"
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>

namespace engine {

// Anchors set at one point give a span of 0, so the size is sizeDelta alone. With the default
// fields in a 1080 by 1920 parent at 0,0 the pivot lands on 540,960, and the 100 by 100 rect
// starts at 490,910.
Rect RectTransform::Compute(const Rect& parent) const {
    const float minX = parent.x + parent.width * anchorMin.x;
    const float minY = parent.y + parent.height * anchorMin.y;
    const float spanW = parent.width * (anchorMax.x - anchorMin.x);
    const float spanH = parent.height * (anchorMax.y - anchorMin.y);
    Rect r;
    r.width = spanW + sizeDelta.x;
    r.height = spanH + sizeDelta.y;
    // The pivot sits at the anchors' pivot point plus the anchored position.
    const float pivotX = minX + spanW * pivot.x + anchoredPosition.x;
    const float pivotY = minY + spanH * pivot.y + anchoredPosition.y;
    r.x = pivotX - r.width * pivot.x;
    r.y = pivotY - r.height * pivot.y;
    return r;
}

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (auto* rect = GetObject() ? GetObject()->GetComponent<RectTransform>() : nullptr) {
        // A sprite the library has no size for leaves the widget's size as it was.
        if (auto size = SpriteLibrary::Instance().NativeSize(sprite)) {
            rect->sizeDelta = *size;
        }
    }
}

int Button::AddListener(Listener listener, std::string name) {
    listeners.push_back({nextId, std::move(listener), std::move(name)});
    return nextId++;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners, [id](const Entry& entry) { return entry.id == id; });
}

std::vector<std::string> Button::Names(const std::vector<Entry>& entries) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const Entry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

std::vector<std::string> Button::ListenerNames() const {
    return Names(listeners);
}

int Button::AddRefusedListener(Listener listener, std::string name) {
    // Ids come from the same counter as click listeners, so no id occurs in both lists.
    refusedListeners.push_back({nextId, std::move(listener), std::move(name)});
    return nextId++;
}

std::vector<std::string> Button::RefusedListenerNames() const {
    return Names(refusedListeners);
}

bool Button::Press() {
    if (Click()) {
        return true;
    }
    const Object* o = GetObject();
    // Click has already failed without calling anything, so an active, undestroyed object here
    // means that interactable is false. Hidden or destroyed buttons stay silent.
    if (o && !o->IsDestroyed() && o->ActiveInHierarchy()) {
        auto snapshot = refusedListeners;
        for (Entry& entry : snapshot) {
            entry.listener();
        }
    }
    return false;
}

void Button::RemoveAllListeners() {
    listeners.clear();
}

bool Button::CanClick() const {
    const Object* o = GetObject();
    return interactable && o && !o->IsDestroyed() && o->ActiveInHierarchy();
}

bool Button::Click() {
    if (!CanClick()) {
        return false;
    }
    // A listener may remove listeners or destroy the button: call a snapshot.
    auto snapshot = listeners;
    for (Entry& entry : snapshot) {
        entry.listener();
    }
    return true;
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs minValue to be no greater than maxValue, so set the range before the value.
    value = std::clamp(v, minValue, maxValue);
}

void Slider::SetValue(float v) {
    const float before = value;
    SetValueWithoutNotify(v);
    // The comparison is made after clamping: with a range of 0 to 1 and a value of 1, setting 5
    // stores 1 again and calls nobody.
    if (value != before) {
        auto snapshot = listeners;
        for (auto& [id, listener] : snapshot) {
            listener(value);
        }
    }
}

int Slider::AddListener(Listener listener) {
    listeners.emplace_back(nextId, std::move(listener));
    return nextId++;
}

void Slider::RemoveListener(int id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

} // namespace engine
