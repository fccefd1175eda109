#include "camera/LookAtCamera.h"

#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"

namespace parkhaven {

void LookAtCamera::Update() {
    const engine::Camera* main = engine::CameraMath::Main(GetScene(), camera);
    if (!main || main->GetObject() == GetObject()) {
        return;
    }
    const glm::vec3 toCamera = main->GetObject()->WorldPosition() - GetObject()->WorldPosition();
    if (glm::dot(toCamera, toCamera) > 1e-12f) {
        GetObject()->SetWorldRotation(engine::CameraMath::LookRotation(toCamera));
    }
}

} // namespace parkhaven
