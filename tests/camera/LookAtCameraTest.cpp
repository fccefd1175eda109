// The billboard faces the main camera wherever it moves, and stays upright.
#include "camera/LookAtCamera.h"

#include "camera/CameraTestSupport.h"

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

} // namespace
} // namespace parkhaven::test
