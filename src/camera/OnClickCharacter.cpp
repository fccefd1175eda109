/*
 * Quadruples the path follower's speed on a press and ignores presses while `isSpeedy` is set: 2
 * becomes 8, not 32.
 */
#include "camera/OnClickCharacter.h"

#include "engine/paths/PathFollower.h"
#include "engine/scene/Object.h"

namespace parkhaven {

void OnClickCharacter::OnPointerDown() {
    if (isSpeedy) {
        return;
    }
    if (auto* follower = GetObject()->GetComponent<engine::PathFollower>()) {
        follower->ChangeSpeed(follower->speed * 4.0f);
    }
    isSpeedy = true;
}

} // namespace parkhaven
