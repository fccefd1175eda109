// Camera geometry: which camera is the main one, and world and screen points mapped both ways
// for perspective and orthographic cameras.
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A portrait screen, so swapped width and height would show up. Its centre is (270, 480).
constexpr glm::vec2 screen{540.0f, 960.0f};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraMathTest : public ::testing::TestWithParam<bool> {
protected:
    // A camera at (3, 8, 12) looking at (3, 0, 0), orthographic or not.
    void SetUp() override {
        Object* object = scene.Create("Main Camera");
        object->transform.position = {3, 8, 12};
        // The direction is worked out from the position, which therefore has to be set first. It
        // comes to (0, -8, -12), so +x is to the camera's right.
        object->transform.rotation =
            CameraMath::LookRotation(glm::vec3(3, 0, 0) - object->transform.position);
        camera = object->AddComponent<Camera>();
        camera->orthographic = GetParam();
        camera->orthographicSize = 6.0f;
    }

    Scene scene{"Camera"};
    Camera* camera = nullptr;
};

TEST_P(CameraMathTest, TheLookedAtPointIsTheScreenCentre) {
    const glm::vec3 p = CameraMath::WorldToScreenPoint(*camera, screen, {3, 0, 0});
    // The z of a screen point is its depth in front of the camera in world units, here sqrt(208),
    // about 14.42. Both projections must report it the same way.
    ExpectNear(p, {270, 480, std::sqrt(64.0f + 144.0f)});
    const Ray ray = CameraMath::ScreenPointToRay(*camera, screen, {270, 480});
    ExpectNear(ray.direction, glm::normalize(glm::vec3(0, -8, -12)));
    ExpectNear(CameraMath::Forward(*camera->GetObject()), ray.direction);
}

TEST_P(CameraMathTest, ScreenAndWorldPointsRoundTrip) {
    // All lie in front of the camera, at different depths. The orthographic half width is 6 * 540
    // / 960 = 3.375, so x = -4, 7 units left of the camera, falls off the screen and must not be
    // clamped.
    const glm::vec3 points[] = {{0, 0, 0}, {-4, 1, 2}, {7, -2, -5}, {3, 8, 0}};
    for (const glm::vec3& world : points) {
        const glm::vec3 onScreen = CameraMath::WorldToScreenPoint(*camera, screen, world);
        ExpectNear(CameraMath::ScreenToWorldPoint(*camera, screen, onScreen), world);
        // The ray through the point passes through it.
        const Ray ray = CameraMath::ScreenPointToRay(*camera, screen, glm::vec2(onScreen));
        const glm::vec3 toPoint = world - ray.origin;
        // The dot product gives the distance along the ray to the place nearest the point, which
        // holds only because the direction has unit length.
        ExpectNear(ray.GetPoint(glm::dot(toPoint, ray.direction)), world);
    }
}

TEST_P(CameraMathTest, PointsAboveAndRightOfCentreLandAboveAndRight) {
    const glm::vec3 up = CameraMath::WorldToScreenPoint(*camera, screen, {3, 1, 0});
    const glm::vec3 right = CameraMath::WorldToScreenPoint(*camera, screen, {4, 0, 0});
    // Screen y grows upward, so a point one unit higher lands above 480.
    EXPECT_GT(up.y, 480.0f);
    EXPECT_NEAR(up.x, 270.0f, 1e-3f);
    EXPECT_GT(right.x, 270.0f);
}

INSTANTIATE_TEST_SUITE_P(PerspectiveAndOrthographic, CameraMathTest, ::testing::Bool(),
                         [](const auto& paramInfo) {
                             return paramInfo.param ? "Orthographic" : "Perspective";
                         });

TEST(CameraMathOrthographic, RaysRunParallelFromTheNearPlane) {
    Scene scene("Ortho");
    Object* object = scene.Create("Camera");
    auto* camera = object->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    const Ray left = CameraMath::ScreenPointToRay(*camera, screen, {0, 480});
    const Ray top = CameraMath::ScreenPointToRay(*camera, screen, {270, 960});
    ExpectNear(left.direction, {0, 0, -1});
    ExpectNear(top.direction, {0, 0, -1});
    // orthographicSize is half the view's height, so the left edge lies 5 * 540 / 960 = 2.8125
    // from the middle and the top edge 5. The unturned camera looks along -z, which puts the near
    // plane at z = -nearClip.
    ExpectNear(left.origin, {-5.0f * 540.0f / 960.0f, 0, -camera->nearClip});
    ExpectNear(top.origin, {0, 5, -camera->nearClip});
}

TEST(CameraMathMain, PrefersAnActiveMainCameraThenAnyActiveOne) {
    Scene scene("Cameras");
    auto* other = scene.Create("Other")->AddComponent<Camera>();
    // A new camera counts as main, so this one has to be unmarked. It is made first, so going by
    // scene order alone would pick it.
    other->isMain = false;
    Object* hidden = scene.Create("Hidden");
    hidden->AddComponent<Camera>();
    Object* parent = scene.Create("Rig");
    auto* main = scene.Create("Main", parent)->AddComponent<Camera>();

    hidden->SetActive(false);
    EXPECT_EQ(CameraMath::Main(scene), main);
    // Hides the camera through its parent: its own object is not switched off, yet it must no
    // longer be chosen.
    parent->SetActive(false);
    EXPECT_EQ(CameraMath::Main(scene), other);
    other->GetObject()->SetActive(false);
    EXPECT_EQ(CameraMath::Main(scene), nullptr);
}

// The scene keeps its cameras for the look-up, every physics step of a flying coin: it still
// answers as a walk of the scene would while cameras come, go, move, hide or change roles.
TEST(CameraMathMain, TheMainCameraFollowsEveryChangeOfTheCameras) {
    Scene scene("Cameras");
    Object* rig = scene.Create("Rig");
    auto* main = scene.Create("Main", rig)->AddComponent<Camera>();
    EXPECT_EQ(CameraMath::Main(scene), main);
    auto* follow = scene.Create("Follow")->AddComponent<Camera>();
    follow->isMain = false;
    EXPECT_EQ(CameraMath::Main(scene), main) << "not marked main";
    follow->isMain = true;
    main->isMain = false;
    EXPECT_EQ(CameraMath::Main(scene), follow) << "the roles change";
    main->isMain = true;
    EXPECT_EQ(CameraMath::Main(scene), main) << "both main: the first in the walk";
    rig->SetActive(false);
    EXPECT_EQ(CameraMath::Main(scene), follow) << "hidden";
    rig->SetActive(true);
    // The walk now meets this camera after Follow although it was made earlier, so a list kept in
    // order of making would give the wrong answer.
    main->GetObject()->SetParent(follow->GetObject());
    EXPECT_EQ(CameraMath::Main(scene), follow) << "moved behind the other in the walk";
    scene.Destroy(follow->GetObject());
    EXPECT_EQ(CameraMath::Main(scene), nullptr) << "gone, with the one under it";
    auto* late = scene.Create("Late")->AddComponent<Camera>();
    late->isMain = false;
    EXPECT_EQ(CameraMath::Main(scene), late) << "made since: any active camera";
}

TEST(CameraMathLookRotation, LooksStraightDownWithoutFlipping) {
    // Straight down is parallel to the world's up, where the cross product of the two is zero and
    // normalizing it would give NaN, which fails the comparison.
    const glm::quat down = CameraMath::LookRotation({0, -1, 0});
    ExpectNear(down * glm::vec3(0, 0, -1), {0, -1, 0});
    const glm::quat back = CameraMath::LookRotation({0, 0, 1});
    ExpectNear(back * glm::vec3(0, 0, -1), {0, 0, 1});
    // Facing +z could also come from a half turn about x, which leaves the camera upside down;
    // checking up rules that out.
    ExpectNear(back * glm::vec3(0, 1, 0), {0, 1, 0});
}

} // namespace
