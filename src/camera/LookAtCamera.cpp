/*
 * Each update finds the scene's main camera and turns the object toward it, skipping the work
 * while both recorded stances still match.
 */
#include "camera/LookAtCamera.h"

#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"

namespace parkhaven {

void LookAtCamera::Update() {
    const engine::Camera* main = engine::CameraMath::Main(GetScene());
    if (!main || main->GetObject() == GetObject()) {
        return;
    }
    const engine::Object& eye = *main->GetObject();
    engine::Object& self = *GetObject();
    if (cameraStood.Same(eye) && selfStood.Same(self)) {
        return; // neither moved since the last turn: it faces the camera already
    }
    const glm::vec3 toCamera = eye.WorldPosition() - self.WorldPosition();
    if (glm::dot(toCamera, toCamera) > 1e-12f) {
        self.SetWorldRotation(engine::CameraMath::LookRotation(toCamera));
    }
    // Recorded after the turn, so that the stance kept for the object is the one it has with its
    // new rotation.
    cameraStood.Take(eye);
    selfStood.Take(self);
}

} // namespace parkhaven
