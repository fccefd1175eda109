// Small null-safe setters for the panel widgets the controller refers to: a reference the scene
// left empty is skipped, never dereferenced.
#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace parkhaven::panel {

inline void SetActive(const engine::RefBase& ref, bool active) {
    if (engine::Object* o = ref.GetObject()) {
        o->SetActive(active);
    }
}

inline void SetText(const engine::Ref<engine::Text>& ref, std::string text) {
    if (engine::Text* label = ref.Get()) {
        label->text = std::move(text);
    }
}

// The text label on child `index` of `ref`'s object.
inline engine::Text* ChildLabel(const engine::RefBase& ref, std::size_t index) {
    engine::Object* o = ref.GetObject();
    engine::Object* child = o ? o->Child(index) : nullptr;
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

inline void SetChildLabel(const engine::RefBase& ref, std::size_t index, std::string text) {
    if (engine::Text* label = ChildLabel(ref, index)) {
        label->text = std::move(text);
    }
}

inline void SetInteractable(const engine::Ref<engine::Button>& ref, bool on) {
    if (engine::Button* button = ref.Get()) {
        button->interactable = on;
    }
}

inline void SetSprite(const engine::Ref<engine::Image>& ref, std::string sprite, bool nativeSize = false) {
    if (engine::Image* image = ref.Get()) {
        image->sprite = std::move(sprite);
        if (nativeSize) {
            image->SetNativeSize();
        }
    }
}

} // namespace parkhaven::panel
