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

// Where the ray through a screen point meets the ground (y = 0).
glm::vec3 GroundUnder(const engine::Camera& camera, glm::vec2 screen, glm::vec2 point) {
    const engine::Ray ray = engine::CameraMath::ScreenPointToRay(camera, screen, point);
    return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
}

// While the first finger rests (as the window's wheel and right-button pinches do, at the
// pointer), the ground under it stays under it as the camera zooms, wherever on the screen it
// is and whichever way the zoom goes; a pinch whose first finger moves zooms about the middle.
TEST_F(CameraFixture, ARestingFirstFingerKeepsTheGroundUnderIt) {
    cameraObject->AddComponent<PinchZoom>();
    Begin();
    const glm::vec2 screen = GetInput().ScreenSize();
    const struct {
        glm::vec2 at;
        float secondMoves; // along the line away from the first finger
    } cases[] = {{{270, 480}, 20}, {{60, 900}, 20}, {{500, 80}, -20}, {{60, 900}, -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y << " by " << c.secondMoves);
        camera->fieldOfView = 45.0f;
        cameraObject->transform.position = {0.0f, 90.0f, -100.0f};
        const glm::vec3 ground = GroundUnder(*camera, screen, c.at);
        const glm::vec2 second = c.at + glm::vec2(300.0f + c.secondMoves, 0.0f);
        Frame({Finger(0, c.at, {0, 0}, TouchPhase::Stationary),
               Finger(1, second, {c.secondMoves, 0}, TouchPhase::Moved)});
        EXPECT_NEAR(camera->fieldOfView, 45.0f - c.secondMoves * 0.5f, 1e-4f);
        const glm::vec3 after = GroundUnder(*camera, screen, c.at);
        EXPECT_NEAR(after.x, ground.x, 0.05f); // a far point: float rounding
        EXPECT_NEAR(after.z, ground.z, 0.05f);
        EXPECT_FLOAT_EQ(cameraObject->WorldPosition().y, 90.0f) << "a level move";
    }
    // Both fingers move: the camera stays where it is.
    cameraObject->transform.position = {0.0f, 90.0f, -100.0f};
    Frame(Pair(190, -10, 310, 10));
    EXPECT_EQ(cameraObject->WorldPosition(), glm::vec3(0.0f, 90.0f, -100.0f));
}

} // namespace
} // namespace parkhaven::test
