/*
 * Flies a camera to a target as a chain of tweens: enabling the behaviour starts the zoom and the
 * move together, and the end of the move starts the turn. The behaviour disables itself and drops
 * the target once the turn is started, so the turn runs on while it is disabled, and the tween
 * ids, not the enabled state, tell the phase. With reduced motion the camera is put at its end
 * state at once.
 */
#include "camera/LookAtObjects.h"

#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"

namespace parkhaven {

void LookAtObjects::FlyTo(engine::Scene& scene, engine::Object* target) {
    auto* focus = scene.FindObjectOfType<LookAtObjects>();
    if (focus && target) {
        // The target is set before enabling, because OnEnable reads it and disables the behaviour
        // again when it is empty.
        focus->obj = target;
        focus->SetEnabled(true);
    }
}

void LookAtObjects::OnEnable() {
    engine::Tweens& tweens = GetTweens();
    // A new flight replaces one still under way: its tweens must not pull the camera back.
    for (std::uint64_t id : {zoomTween, moveTween, turnTween}) {
        tweens.Kill(id);
    }
    zoomTween = moveTween = turnTween = 0;
    engine::Object* target = obj.Get();
    if (!target) {
        engine::Log::Warning("LookAtObjects: enabled with no object to fly to");
        SetEnabled(false);
        return;
    }
    if (tweens.ReducedMotion()) {
        Cut(*target);
        return;
    }
    if (auto* camera = GetObject()->GetComponent<engine::Camera>()) {
        zoomTween = tweens.FieldOfView(*camera, endFieldOfView, movementTime);
    }
    moveTween = tweens.Move(*GetObject(), target->WorldPosition() + offset, movementTime,
                            [this] { OnMoveComplete(); });
}

void LookAtObjects::OnMoveComplete() {
    // The tween belongs to this behaviour's object, so the behaviour is still there.
    moveTween = 0;
    if (engine::Object* target = obj.Get()) {
        turnTween = GetTweens().LookAt(*GetObject(), target->WorldPosition(), movementTime);
    }
    SetEnabled(false);
    obj = {};
}

void LookAtObjects::Cut(engine::Object& target) {
    engine::Object& self = *GetObject();
    if (auto* camera = self.GetComponent<engine::Camera>()) {
        camera->fieldOfView = endFieldOfView;
    }
    const glm::vec3 to = target.WorldPosition() + offset;
    self.SetWorldPosition(to);
    // This is the offset reversed: an offset of (0, 10, -10) looks along (0, -10, 10). A zero
    // offset gives no direction, so the old rotation stays.
    const glm::vec3 forward = target.WorldPosition() - to;
    if (glm::dot(forward, forward) > 1e-12f) {
        self.SetWorldRotation(engine::CameraMath::LookRotation(forward));
    }
    if (engine::Object* cover = fade.Get()) {
        cover->SetActive(true);
        engine::TweenAnimation::RestartOn(*cover, "", Time().Time());
    }
    SetEnabled(false);
    obj = {};
}

LookAtObjects::Phase LookAtObjects::CurrentPhase() const {
    if (!HasEngine()) {
        return Phase::Idle;
    }
    const engine::Tweens& tweens = GetTweens();
    if (moveTween && tweens.IsRunning(moveTween)) {
        return Phase::Moving;
    }
    // The id is not cleared when the turn ends, so a nonzero id alone does not mean that the
    // camera is still turning.
    if (turnTween && tweens.IsRunning(turnTween)) {
        return Phase::Turning;
    }
    return Phase::Idle;
}

const char* LookAtObjects::PhaseName(Phase phase) {
    switch (phase) {
    case Phase::Moving:
        return "moving";
    case Phase::Turning:
        return "turning";
    case Phase::Idle:
        break;
    }
    return "idle";
}

} // namespace parkhaven
