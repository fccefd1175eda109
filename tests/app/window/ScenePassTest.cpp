// How the 3D pass sorts its solids before drawing: how large each shows on the screen (which
// chooses its level of detail), which lie flat, and which of those rest on the ground (left out of
// the shadow map).
#ifdef PARKHAVEN_HAS_WINDOW
#include "app/window/ScenePass.h"

#include "engine/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace parkhaven {
namespace {

// The matrix scales first, then turns about x, then moves, so `size` runs along the solid's own
// axes and `at` stays its centre. `turn` is in radians.
ShapeInstance Solid(glm::vec3 at, glm::vec3 size, float turn = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, turn, glm::vec3(1.0f, 0.0f, 0.0f));
    return {glm::scale(m, size), glm::vec4(1.0f)};
}

// Perspective size is the longest side times the screen's height, over 2 tan(fov / 2) times the
// depth: 960 / (2 * 0.577 * 10) is about 83 pixels for a unit cube 10 away.
TEST(ScenePassTest, ASolidShowsHalfAsLargeTwiceAsFarAndAsLargeAnywhereInAnOrthographicView) {
    SceneView view;
    view.screen = {540, 960};
    view.fieldOfView = 60.0f;
    view.eye = {0.0f, 0.0f, 0.0f};
    view.forward = {0.0f, 0.0f, -1.0f};
    const float near = ScenePass::PixelsAcross(Solid({0, 0, -10}, glm::vec3(1.0f)), view);
    // Set 3 to the side so that depth along `forward` is told apart from straight distance: depth
    // 20 gives exactly half, while the distance of about 20.2 would miss by more than the
    // tolerance.
    const float far = ScenePass::PixelsAcross(Solid({3, 0, -20}, glm::vec3(1.0f)), view);
    EXPECT_NEAR(near, 960.0f / (2.0f * std::tan(glm::radians(30.0f)) * 10.0f), 0.01f);
    EXPECT_NEAR(far, near * 0.5f, 0.01f);
    EXPECT_NEAR(ScenePass::PixelsAcross(Solid({0, 0, -10}, {0.5f, 2.0f, 0.3f}), view), near * 2.0f, 0.01f)
        << "its longest side counts";
    EXPECT_GT(ScenePass::PixelsAcross(Solid({0, 0, 5}, glm::vec3(1.0f)), view), 1e6f)
        << "behind the eye: as fine as there is";
    // From here depth must not matter. `orthographicSize` is half the view's height, so 960 pixels
    // cover 48 units, 20 pixels to each.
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
    // Flat means low against the shorter side of the footprint, measured as the solid lies in the
    // world. The deck is 0.3 high by 4 wide; the car's 0.8 by 2.2 is too thick. Turned a quarter
    // about x, the road's 12 units stand upright, though its size is unchanged.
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

// A flat solid is left out of the shadow map only when it rests on another within that one's
// footprint; one that lies flat in the air casts (its shadow falls off its own edge).
TEST(ScenePassTest, OnlyWhatRestsOnTheGroundIsLeftOutOfTheShadowMap) {
    using engine::ShapeKind;
    struct Case {
        const char* what;
        ShapeKind kind;
        ShapeInstance solid;
        bool resting;
    };
    // Heights are centres, so the lawn's top is at 0.5 and the road's underside at 0.47, just sunk
    // into it. Height alone is not enough: the pier spans x 29 to 43, past the shore's rim at 33.
    // The mat reaches z 24, past the lawn's rim at 22, and hangs 0.27 above the shore's top at
    // 0.2.
    const Case cases[] = {
        {"the sea", ShapeKind::Plane, Solid({0, -0.8f, 0}, {1200.0f, 1.0f, 1200.0f}), false},
        {"an island's shore, in the sea", ShapeKind::Cylinder, Solid({0, -0.6f, 0}, {66.0f, 1.6f, 50.0f}),
         true},
        {"its lawn, on the shore", ShapeKind::Cylinder, Solid({0, 0, 0}, {60.0f, 1.0f, 44.0f}), true},
        {"a road on the lawn", ShapeKind::Box, Solid({10, 0.52f, -5}, {8.0f, 0.1f, 12.0f}), true},
        {"a road turned on the lawn",
         ShapeKind::Box,
         {glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {-10, 0.52f, 5}), 0.7f, glm::vec3(0, 1, 0)),
                     {8.0f, 0.1f, 12.0f}),
          glm::vec4(1.0f)},
         true},
        {"a roof on its walls", ShapeKind::Box, Solid({0, 4.4f, 0}, {9.0f, 0.8f, 7.5f}), false},
        {"an awning over a kiosk", ShapeKind::Box, Solid({5, 3.2f, 8}, {4.6f, 0.4f, 4.2f}), false},
        {"a pier from the shore out over the sea", ShapeKind::Box, Solid({36, 0.4f, 0}, {14.0f, 0.3f, 4.0f}),
         false},
        {"a deck over the sea to the next island", ShapeKind::Box, Solid({0, 0.5f, 40}, {4.0f, 0.3f, 20.0f}),
         false},
        {"a mat on the lawn's edge, half over the shore", ShapeKind::Box,
         Solid({0, 0.52f, 22}, {4.0f, 0.1f, 4.0f}), false},
    };
    std::vector<ScenePass::FlatSolid> flat;
    for (const Case& c : cases) {
        ASSERT_TRUE(ScenePass::LiesFlat(c.solid)) << c.what;
        // Keeps a pointer into `cases`, so the loop must go by reference; a copy would be gone
        // before the call below.
        flat.push_back({c.kind, &c.solid});
    }
    std::vector<char> resting;
    // All the solids go in together, since each is judged against the others. The answers come
    // back in the same order, one per solid, which lets `i` index both lists.
    ScenePass::RestingOnGround(flat, resting);
    ASSERT_EQ(resting.size(), flat.size());
    for (std::size_t i = 0; i < flat.size(); ++i) {
        EXPECT_EQ(resting[i] != 0, cases[i].resting) << cases[i].what;
    }
}

} // namespace
} // namespace parkhaven
#endif
