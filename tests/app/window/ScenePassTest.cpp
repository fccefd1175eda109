// How the 3D pass sorts its solids before drawing: how large each shows on the screen (which
// chooses its level of detail) and which lie flat on the ground (left out of the shadow map).
#ifdef PARKHAVEN_HAS_WINDOW
#include "app/window/ScenePass.h"

#include "engine/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace parkhaven {
namespace {

ShapeInstance Solid(glm::vec3 at, glm::vec3 size, float turn = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, turn, glm::vec3(1.0f, 0.0f, 0.0f));
    return {glm::scale(m, size), glm::vec4(1.0f)};
}

TEST(ScenePassTest, ASolidShowsHalfAsLargeTwiceAsFarAndAsLargeAnywhereInAnOrthographicView) {
    SceneView view;
    view.screen = {540, 960};
    view.fieldOfView = 60.0f;
    view.eye = {0.0f, 0.0f, 0.0f};
    view.forward = {0.0f, 0.0f, -1.0f};
    const float near = ScenePass::PixelsAcross(Solid({0, 0, -10}, glm::vec3(1.0f)), view);
    const float far = ScenePass::PixelsAcross(Solid({3, 0, -20}, glm::vec3(1.0f)), view);
    EXPECT_NEAR(near, 960.0f / (2.0f * std::tan(glm::radians(30.0f)) * 10.0f), 0.01f);
    EXPECT_NEAR(far, near * 0.5f, 0.01f);
    EXPECT_NEAR(ScenePass::PixelsAcross(Solid({0, 0, -10}, {0.5f, 2.0f, 0.3f}), view), near * 2.0f, 0.01f)
        << "its longest side counts";
    EXPECT_GT(ScenePass::PixelsAcross(Solid({0, 0, 5}, glm::vec3(1.0f)), view), 1e6f)
        << "behind the eye: as fine as there is";
    view.orthographic = true;
    view.orthographicSize = 24.0f;
    EXPECT_NEAR(ScenePass::PixelsAcross(Solid({0, 0, -10}, glm::vec3(1.0f)), view), 20.0f, 0.01f);
    EXPECT_NEAR(ScenePass::PixelsAcross(Solid({0, 0, -90}, glm::vec3(1.0f)), view), 20.0f, 0.01f);
}

TEST(ScenePassTest, LawnsRoadsAndDecksLieFlatButCarsWallsAndVisitorsDoNot) {
    struct Case {
        const char* what;
        ShapeInstance solid;
        bool flat;
    };
    const Case cases[] = {
        {"an island's lawn", Solid({0, 0, 0}, {60.0f, 1.0f, 44.0f}), true},
        {"a road", Solid({0, 0.5f, 0}, {8.0f, 0.1f, 12.0f}), true},
        {"a boardwalk's deck", Solid({0, 0.6f, 0}, {4.0f, 0.3f, 20.0f}), true},
        {"a road turned on its edge", Solid({0, 0, 0}, {8.0f, 0.1f, 12.0f}, glm::radians(90.0f)), false},
        {"a car's body", Solid({0, 0.75f, 0}, {2.2f, 0.8f, 4.2f}), false},
        {"a wall", Solid({0, 2, 0}, {7.0f, 4.0f, 6.0f}), false},
        {"a visitor's head", Solid({0, 1.85f, 0}, glm::vec3(0.42f)), false},
        {"a fence rail", Solid({0, 1, 0}, {0.2f, 1.2f, 20.0f}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScenePass::LiesFlat(c.solid), c.flat) << c.what;
    }
}

} // namespace
} // namespace parkhaven
#endif
