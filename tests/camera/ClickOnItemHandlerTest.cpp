// Taps on an item through the engine's pointer dispatch: less than 3 pixels of travel opens the
// item, 3 or more is a drag; an open panel or the close-up camera blocks the tap.
#include "camera/ClickOnItemHandler.h"

#include "camera/CameraTestSupport.h"
#include "engine/input/PointerDispatch.h"

namespace parkhaven::test {
namespace {

struct TapCase {
    const char* name;
    glm::vec2 travel; // from the press to the release, in pixels
    bool panelOpen;
    bool closeUpCamera;
    bool opens;
};

class ClickOnItemHandlerTest : public CameraFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ClickOnItemHandlerTest, OpensTheItemOnlyOnAShortFreeTap) {
    const TapCase& c = GetParam();
    // An item right in the middle of the picture, 60 units ahead of the camera.
    engine::Object* item = Make("Office");
    item->transform.position =
        cameraObject->WorldPosition() + engine::CameraMath::Forward(*cameraObject) * 60.0f;
    item->AddComponent<engine::BoxCollider>()->size = glm::vec3(10.0f);
    item->AddComponent<ClickOnItemHandler>()->no = 103;
    engine::Object* closeUp = Make("Rotating Camera");
    gm->RCam = closeUp;
    Begin();
    closeUp->SetActive(c.closeUpCamera);
    GameManager::isPanelOpen = c.panelOpen;
    gm->currentItemSelected = 0;

    const glm::vec2 screen{540.0f, 960.0f};
    const glm::vec2 centre = screen * 0.5f;
    engine::PointerDispatch pointer;
    pointer.Down(*scene, centre, screen);
    ASSERT_EQ(pointer.PressedObject(), item);
    Frames(1);
    // The release counts wherever it is; the pointer read is that of the release.
    GetInput().SetPointer({0.0f, 0.0f});
    pointer.Up(*scene, centre + c.travel, screen);
    EXPECT_EQ(gm->currentItemSelected, c.opens ? 103 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClickOnItemHandlerTest,
                         ::testing::Values(TapCase{"Still", {0.0f, 0.0f}, false, false, true},
                                           TapCase{"Under3Pixels", {2.9f, 0.0f}, false, false, true},
                                           TapCase{"Exactly3Pixels", {3.0f, 0.0f}, false, false, false},
                                           TapCase{"Down3Pixels", {0.0f, -3.0f}, false, false, false},
                                           TapCase{"FarOffTheItem", {200.0f, 300.0f}, false, false, false},
                                           TapCase{"PanelOpen", {0.0f, 0.0f}, true, false, false},
                                           TapCase{"CloseUpCameraOn", {0.0f, 0.0f}, false, true, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
} // namespace parkhaven::test
