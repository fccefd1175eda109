#include "simulation/HumanCharacterHandler.h"

#include "engine/scene/Object.h"

namespace parkhaven {

void HumanCharacterHandler::OnEnable() {
    GetObject()->SetActive(true);
    if (engine::Object* other = target.Get()) {
        other->SetActive(false);
    }
}

void HumanCharacterHandler::OnDisable() {
    // Also called when the object itself is hidden or destroyed: the other one shows then.
    if (!GetObject()->IsDestroyed() && GetObject()->ActiveSelf()) {
        GetObject()->SetActive(false);
    }
    if (engine::Object* other = target.Get(); other && !other->IsDestroyed()) {
        other->SetActive(true);
    }
}

} // namespace parkhaven
