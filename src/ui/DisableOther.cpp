/*
 * Deactivates the referenced object, or does nothing when the reference is empty.
 */
#include "ui/DisableOther.h"

#include "engine/scene/Object.h"

namespace parkhaven {

void DisableOther::HideObject() {
    if (engine::Object* other = Object.Get()) {
        other->SetActive(false);
    }
}

} // namespace parkhaven
