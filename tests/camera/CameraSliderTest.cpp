// Panning by one finger: the pixel travel moves the camera along its own axes, never while a
// panel is open or the finger rests, and the box keeps it in, axis by axis.
#include "camera/CameraSlider.h"

#include "camera/CameraTestSupport.h"

namespace parkhaven::test {
namespace {

using engine::TouchPhase;

struct PanCase {
    const char* name;
    glm::vec3 start;
    std::vector<engine::Touch> touches;
    bool panelOpen;
    glm::vec3 expected;
};

class CameraSliderTest : public CameraFixture, public ::testing::WithParamInterface<PanCase> {};

TEST_P(CameraSliderTest, PansByThePixelTravelInsideTheBox) {
    const PanCase& c = GetParam();
    cameraObject->transform.position = c.start;
    auto* slider = cameraObject->AddComponent<CameraSlider>();
    Begin();
    GameManager::isPanelOpen = c.panelOpen;
    Frame(c.touches);
    const glm::vec3 at = cameraObject->WorldPosition();
    EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(at.z, c.expected.z, 1e-3f);
    if (c.expected != c.start) {
        EXPECT_EQ(slider->touchDeltaPosition, glm::vec3(c.touches[0].deltaPosition, 0.0f));
    }
}

const glm::vec3 home{0.0f, 90.0f, -100.0f};
const float level = 0.1f * 10.0f * std::sqrt(2.0f); // 10 pixels up: up and forward together, level

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraSliderTest,
    ::testing::Values(
        // The camera looks towards +z, so its right is the world's -x: a finger's travel to the right
        // moves it to the left of the picture, and the park follows the finger.
        PanCase{"Right",
                home,
                {Finger(0, {110, 100}, {10, 0}, TouchPhase::Moved)},
                false,
                home + glm::vec3(1, 0, 0)},
        PanCase{"Up",
                home,
                {Finger(0, {100, 110}, {0, 10}, TouchPhase::Moved)},
                false,
                home - glm::vec3(0, 0, level)},
        PanCase{"Resting", home, {Finger(0, {100, 100}, {0, 0}, TouchPhase::Stationary)}, false, home},
        PanCase{"JustDown", home, {Finger(0, {100, 100}, {0, 0}, TouchPhase::Began)}, false, home},
        PanCase{"Lifted", home, {Finger(0, {120, 100}, {20, 0}, TouchPhase::Ended)}, false, home},
        PanCase{"PanelOpen", home, {Finger(0, {110, 100}, {10, 0}, TouchPhase::Moved)}, true, home},
        PanCase{"NoFinger", home, {}, false, home},
        // The first finger of two pans; the second one's travel plays no part.
        PanCase{"FirstOfTwo",
                home,
                {Finger(0, {110, 100}, {10, 0}, TouchPhase::Moved),
                 Finger(1, {300, 100}, {50, 50}, TouchPhase::Moved)},
                false,
                home + glm::vec3(1, 0, 0)},
        // Only the second finger moves: no pan.
        PanCase{"SecondOfTwo",
                home,
                {Finger(0, {110, 100}, {0, 0}, TouchPhase::Stationary),
                 Finger(1, {300, 100}, {50, 0}, TouchPhase::Moved)},
                false,
                home},
        // Pushed past the edges: each axis stops at its nearer bound.
        PanCase{"PastRightEdge",
                {349.0f, 90.0f, 0.0f},
                {Finger(0, {0, 0}, {50, 0}, TouchPhase::Moved)},
                false,
                {350.0f, 90.0f, 0.0f}},
        PanCase{"PastFarEdge",
                {0.0f, 90.0f, 229.0f},
                {Finger(0, {0, 0}, {0, -50}, TouchPhase::Moved)},
                false,
                {0.0f, 90.0f, 230.0f}},
        // Left outside the box by a flight: the first move brings every axis back at once.
        PanCase{"OutsideAfterAFlight",
                {400.0f, 60.0f, -700.0f},
                {Finger(0, {0, 0}, {0.5f, 0}, TouchPhase::Moved)},
                false,
                {350.0f, 80.0f, -610.0f}},
        PanCase{"AboveTheBox",
                {-600.0f, 120.0f, 300.0f},
                {Finger(0, {0, 0}, {0.5f, 0}, TouchPhase::Moved)},
                false,
                {-510.0f, 94.0f, 230.0f}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
} // namespace parkhaven::test
