// The billboard faces the main camera wherever it moves, and stays upright.
#include "camera/LookAtCamera.h"

#include "camera/CameraTestSupport.h"

#include <functional>
#include <utility>

namespace parkhaven::test {
namespace {

TEST_F(CameraFixture, LookAtCameraFollowsTheMainCamera) {
    engine::Object* sign = Make("Sign");
    sign->transform.position = {30.0f, 5.0f, 20.0f};
    sign->AddComponent<LookAtCamera>();
    Begin();
    for (glm::vec3 at : {glm::vec3(0, 90, -100), glm::vec3(200, 85, 300)}) {
        cameraObject->transform.position = at;
        Frames(1);
        const glm::vec3 wanted = glm::normalize(at - sign->WorldPosition());
        EXPECT_NEAR(glm::dot(engine::CameraMath::Forward(*sign), wanted), 1.0f, 1e-5f);
        EXPECT_NEAR((sign->WorldRotation() * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f);
    }
    // Another camera takes over when the first one is hidden: the sign turns to the new one.
    engine::Object* other = Make("Other Camera");
    other->transform.position = {-150.0f, 40.0f, 20.0f};
    other->AddComponent<engine::Camera>();
    cameraObject->SetActive(false);
    Frames(1);
    EXPECT_NEAR(glm::dot(engine::CameraMath::Forward(*sign),
                         glm::normalize(other->WorldPosition() - sign->WorldPosition())),
                1.0f, 1e-5f);
}

// It turns again only when something moved; whatever moved, the camera, the sign, a parent of
// the sign or the sign's own turn by another hand, it faces the camera in the next frame.
TEST_F(CameraFixture, LookAtCameraTurnsAgainWhateverMoved) {
    engine::Object* stand = Make("Stand");
    stand->transform.position = {30.0f, 0.0f, 20.0f};
    engine::Object* sign = Make("Sign", stand);
    sign->transform.position = {0.0f, 5.0f, 0.0f};
    sign->AddComponent<LookAtCamera>();
    Begin();
    cameraObject->transform.position = {0, 90, -100};
    const auto faces = [&] {
        const glm::vec3 wanted = glm::normalize(cameraObject->WorldPosition() - sign->WorldPosition());
        return glm::dot(engine::CameraMath::Forward(*sign), wanted) > 1.0f - 1e-5f;
    };
    Frames(1);
    ASSERT_TRUE(faces());
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"the camera", [&] { cameraObject->transform.position.x += 80.0f; }},
        {"the stand", [&] { stand->transform.position.z -= 60.0f; }},
        {"the stand's turn", [&] { stand->transform.rotation = glm::angleAxis(1.0f, glm::vec3(0, 1, 0)); }},
        {"the sign", [&] { sign->transform.position.x += 40.0f; }},
        {"the sign turned by hand", [&] { sign->transform.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }},
    };
    for (const auto& [what, move] : moves) {
        SCOPED_TRACE(what);
        move();
        Frames(1);
        EXPECT_TRUE(faces());
        Frames(1);
        EXPECT_TRUE(faces()) << "and stays so";
    }
}

} // namespace
} // namespace parkhaven::test
