/*
 * Keeps an object at a fixed world-space offset from its target, looking at it. Snap() places it
 * there at once, while Update() closes a share of the remaining gap each time.
 */
#include "engine/render/FollowCamera.h"

#include "engine/render/CameraMath.h"
#include "engine/scene/Object.h"
#include "engine/time/Clock.h"

#include <cmath>

namespace engine {

namespace {

void Aim(Object& self, const glm::vec3& at, const glm::vec3& from) {
    const glm::quat world = CameraMath::LookRotation(at - from);
    // The stored rotation is relative to the parent, so the parent's world rotation is taken out.
    self.transform.rotation = self.Parent() ? glm::inverse(self.Parent()->WorldRotation()) * world : world;
}

} // namespace

void FollowCamera::Snap() {
    const Object* followed = target.Get();
    Object* self = GetObject();
    if (!followed || !self) {
        return;
    }
    const glm::vec3 at = followed->WorldPosition();
    self->SetWorldPosition(at + offset);
    Aim(*self, at, at + offset);
}

void FollowCamera::OnEnable() {
    if (snapOnEnable) {
        Snap();
    }
}

void FollowCamera::Update() {
    const Object* followed = target.Get();
    Object* self = GetObject();
    if (!followed) {
        return;
    }
    const float dt = static_cast<float>(Time().DeltaTime());
    const glm::vec3 at = followed->WorldPosition();
    const glm::vec3 goal = at + offset;
    // The share closed does not depend on the frame rate: with a smoothTime of 0.1, one step of
    // 0.1 s closes about 63%, as do two of 0.05 s together.
    const float k = smoothTime > 0.0f ? 1.0f - std::exp(-dt / smoothTime) : 1.0f;
    const glm::vec3 from = self->WorldPosition();
    const glm::vec3 now = from + (goal - from) * k;
    self->SetWorldPosition(now);
    const glm::quat wanted = CameraMath::LookRotation(at - now);
    const glm::quat current = self->WorldRotation();
    const glm::quat world = glm::slerp(current, wanted, k);
    self->transform.rotation = self->Parent() ? glm::inverse(self->Parent()->WorldRotation()) * world : world;
}

} // namespace engine
