// A small park for the camera's tests: a main camera pitched 45 degrees down towards +z, the
// controller "GameManager", and a way to hand the engine the fingers of the next frame.
#pragma once

#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/SceneTestSupport.h"
#include "game/GameManager.h"

namespace parkhaven::test {

class CameraFixture : public engine::test::SceneFixture {
protected:
    CameraFixture() {
        cameraObject = Make("Main Camera");
        cameraObject->transform.position = {0.0f, 90.0f, -100.0f};
        cameraObject->transform.rotation = engine::CameraMath::LookRotation({0.0f, -1.0f, 1.0f});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->fieldOfView = 45.0f;
        gm = Make("GameManager")->AddComponent<GameManager>();
    }
    ~CameraFixture() override { GameManager::isPanelOpen = false; }

    // Starts the scene with no panel open.
    void Begin() {
        Run();
        Frames(1);
        GameManager::isPanelOpen = false;
    }
    // One frame with these touches.
    void Frame(std::vector<engine::Touch> touches) {
        GetInput().SetTouches(std::move(touches));
        Frames(1);
        GetInput().SetTouches({});
    }

    engine::Object* cameraObject;
    engine::Camera* camera;
    GameManager* gm;
};

inline engine::Touch Finger(int id, glm::vec2 position, glm::vec2 delta, engine::TouchPhase phase) {
    return {id, position, delta, phase};
}

} // namespace parkhaven::test
