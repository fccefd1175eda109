// Zoom by two fingers: the change of their distance moves the field of view within 30 to 60
// degrees, or the orthographic size down to 0.1 and without an upper bound.
#include "camera/PinchZoom.h"

#include "camera/CameraTestSupport.h"

namespace parkhaven::test {
namespace {

using engine::TouchPhase;

struct ZoomCase {
    const char* name;
    bool orthographic;
    float start;
    std::vector<engine::Touch> touches;
    float expected;
};

class PinchZoomTest : public CameraFixture, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(PinchZoomTest, FollowsTheFingersDistanceWithinItsLimits) {
    const ZoomCase& c = GetParam();
    camera->orthographic = c.orthographic;
    (c.orthographic ? camera->orthographicSize : camera->fieldOfView) = c.start;
    cameraObject->AddComponent<PinchZoom>();
    Begin();
    GameManager::isPanelOpen = true; // a panel plays no part
    Frame(c.touches);
    EXPECT_NEAR(c.orthographic ? camera->orthographicSize : camera->fieldOfView, c.expected, 1e-4f);
}

// Two fingers on a line: the first at `a`, the second at `b`, with their movements.
std::vector<engine::Touch> Pair(float a, float da, float b, float db) {
    return {Finger(0, {a, 500}, {da, 0}, TouchPhase::Moved), Finger(1, {b, 500}, {db, 0}, TouchPhase::Moved)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PinchZoomTest,
    ::testing::Values(
        // 100 pixels apart, then 80: 20 pixels closer zoom out by 10 degrees.
        ZoomCase{"Together", false, 45.0f, Pair(210, 10, 290, -10), 55.0f},
        ZoomCase{"Apart", false, 45.0f, Pair(190, -10, 310, 10), 35.0f},
        ZoomCase{"TogetherToTheWidest", false, 45.0f, Pair(250, 50, 260, -40), 60.0f},
        ZoomCase{"ApartToTheNarrowest", false, 45.0f, Pair(100, -100, 400, 100), 30.0f},
        // Only one finger moves: the distance still changes.
        ZoomCase{"OneFingerOfTwoMoves",
                 false,
                 40.0f,
                 {Finger(0, {200, 500}, {0, 0}, TouchPhase::Stationary),
                  Finger(1, {310, 500}, {10, 0}, TouchPhase::Moved)},
                 35.0f},
        ZoomCase{"OrthographicApart", true, 5.0f, Pair(190, -10, 310, 10), 0.1f},
        ZoomCase{"OrthographicTogether", true, 5.0f, Pair(250, 50, 260, -40), 50.0f},
        ZoomCase{"OneFinger", false, 45.0f, {Finger(0, {200, 500}, {30, 0}, TouchPhase::Moved)}, 45.0f},
        ZoomCase{"ThreeFingers",
                 false,
                 45.0f,
                 {Finger(0, {200, 500}, {30, 0}, TouchPhase::Moved),
                  Finger(1, {300, 500}, {-30, 0}, TouchPhase::Moved),
                  Finger(2, {400, 500}, {0, 0}, TouchPhase::Stationary)},
                 45.0f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
} // namespace parkhaven::test
